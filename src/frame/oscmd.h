// The escape to operating-system commands: the command loop (mode 0) and the
// paged directory listing (mode 1).
#pragma once

void oscmd(int i);
