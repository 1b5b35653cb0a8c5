// The screen frame: status line, command bar and work window.
#pragma once

// Menu frame: status line, command bar, work window rows 2-24.
void setupwindow();
// Dialogue frame: status line, work window rows 2-25.
void clearwindow();
// The screen's colours (bright white on blue) and the menu frame, as at start
// and after the workspace is started over.
void initscreen();
