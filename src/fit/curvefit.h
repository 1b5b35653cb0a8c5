// The curve-fit submenu: least-squares fits, Bezier curve, regression.
#pragma once

// The submenu "CURVE FIT MENU".
void curvefit();
