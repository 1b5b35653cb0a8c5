// Tick labels of the screen preview.
#pragma once

// The label text of a tick value: sign column, at most two decimals, at most
// 7 characters. The text lives until the next call.
const char* maklab(double num);
