// A workspace for the plot benchmarks: ten data sets of 100 points, each
// with symbols joined by lines in its own line style.
#pragma once

#include <cstring>

#include "src/workspace.h"
#include "tests/support/points.h"

inline void fill_workspace() {
  ws = {};
  ws.xmin = 0;
  ws.xmax = 100;
  ws.ymin = 0;
  ws.ymax = 100;
  ws.xint = 10;
  ws.yint = 10;
  std::strcpy(ws.title, "ten data sets of 100 points");
  std::strcpy(ws.xlabel, "x");
  std::strcpy(ws.ylabel, "y");
  ws.legpos[0] = 85;
  ws.legpos[1] = 95;
  const int linetype[10] = {1, 3, 4, 5, 6, 7, 8, 1, 3, 4};  // never 2, which changes the data set
  for (int n = 0; n < 10; ++n) {
    for (int i = 1; i <= 100; ++i) {
      support::xat(ws, i, n) = static_cast<float>(i);
      support::yat(ws, i, n) = static_cast<float>(n * 9 + (i * 37) % 11);
    }
    support::setcount(ws, n, 100);
    ws.pf[n][2] = static_cast<int16_t>(linetype[n]);
    ws.pf[n][3] = 4;
    ws.ps[n] = "stdpqriecl"[n];
    std::strcpy(ws.plbl[n], "data set");
  }
}
