// The transform submenu: point-by-point maps, smoothing, exchange of x and y.
#pragma once

// The submenu "TRANSFORM DATA MENU".
void xysetransform();
