// Emptying one data set after a confirmation.
#pragma once

// The main-menu command "(K)ill a data set".
void xysetkill();
