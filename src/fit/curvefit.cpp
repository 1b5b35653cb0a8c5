#include "src/fit/curvefit.h"

#include <cmath>

#include "platform/console/console.h"
#include "src/fit/bezier.h"
#include "src/fit/lsq.h"
#include "src/fit/solution.h"
#include "src/fit/submenu.h"
#include "src/fit/transform.h"
#include "src/frame/frame.h"
#include "src/frame/input.h"
#include "src/frame/commandbar.h"
#include "src/workspace.h"

namespace {

const char* const ROWS[7] = {
    "CURVE FIT MENU",
    "pol(Y)nomial (deg 1-9)        |",
    "lo(G)arithmic                 |",
    "e(X)ponential                 |",
    "po(W)er                       |",
    "(B)ezier curve                |",
    "(M)ultiple linear regression  |",
};

double wide(float v) { return static_cast<double>(v); }

bool haspoints(int d) {
  if (ws.nxy[d] > 0) return true;
  con::cprintf("\n data set %d holds no points", d);
  return false;
}

void showr2(float r2) {
  if (std::isnan(r2)) {
    con::cputs("\n R^2 = not defined (all y equal)");
  } else {
    con::cprintf("\n R^2 = %g", wide(r2));
  }
}

void showcoefs(int last) {
  for (int k = 0; k <= last; ++k) con::cprintf("\na(%d) = %g", k, wide(ws.sx[k + 1]));
}

bool polynomial(int ndsnew, int o) {
  float r2 = 0;
  if (!haspoints(ws.nds) || !enoughx(o) || !curvfit(o, r2)) return false;
  con::clrscr();
  con::cputs("\ncurve fit of the form a(0) + a(1)*x + a(2)*x^2 + a(3)*x^3 + ...");
  showcoefs(o);
  showr2(r2);
  con::cputs("\n\nhit any key when ready");
  con::anykey();
  return calcurvfit(1, ndsnew, o);
}

// The straight-line fits through logarithmised points, by fit type 2..4.
struct LogFit {
  bool logx, logy;
  const char* heading;
  const char* anykey;
};
const LogFit LOGFITS[3] = {
    {true, false, "\n curve of the form :  y = a*ln(x) + b", "\n\n Hit any key when ready  "},
    {false, true, "\n curve fit of the form : y = b*exp(a*x)", "\n\n Hit any key when ready  "},
    {true, true, "\n curve fit of the form :  y = b*x^a", "\n\n Hit any key when ready "},
};

// Whether every value to be logarithmised has a logarithm.
bool logable(const LogFit& f, int d) {
  for (int i = 1; i <= ws.nxy[d]; ++i) {
    if (f.logx && !haslog(i, wide(ws.x[i][d]))) return false;
    if (f.logy && !haslog(i, wide(ws.y[i][d]))) return false;
  }
  return true;
}

bool logfit(int fitype, int ndsnew) {
  const LogFit& f = LOGFITS[fitype - 2];
  const int src = ws.nds;
  if (!haspoints(src) || !logable(f, src)) return false;
  for (int i = 1; i <= ws.nxy[src]; ++i) {
    float xs = ws.x[i][src], ys = ws.y[i][src];
    ws.x[i][ndsnew] = f.logx ? std::log(xs) : xs;
    ws.y[i][ndsnew] = f.logy ? std::log(ys) : ys;
  }
  ws.nxy[ndsnew] = ws.nxy[src];
  ws.nds = static_cast<int16_t>(ndsnew);
  float r2 = 0;
  if (!enoughx(1) || !curvfit(1, r2)) return false;
  con::cputs(f.heading);
  if (f.logy) {
    const double s[3] = {0, std::exp(getsx(1)), getsx(2)};
    if (!putsx(s, 2)) return false;
  }
  con::cprintf("\n a= %g   b= %g ", wide(ws.sx[2]), wide(ws.sx[1]));
  showr2(r2);
  con::cputs(f.anykey);
  con::anykey();
  return calcurvfit(fitype, ndsnew, 1);
}

bool bezier(int ndsnew) {
  if (!haspoints(ws.nds)) return false;
  bplot(ndsnew);
  return true;
}

// Runs fit 1..5 of the menu; Esc or Ctrl-C at a prompt returns at once, and a
// refused fit waits for a key; both leave the workspace as the command found it.
void fit(int choice) {
  const Workspace before = ws;
  clearwindow();
  int src, ndsnew, o = 0;
  con::cputs("\ndata set to curve fit :");
  if (!askdigit(src)) return;
  con::cputs("\ndata set that curve fit will become : ");
  if (!askdigit(ndsnew)) return;
  if (choice == 1) {
    con::cputs("\norder of least squares polynomial to fit to data (<10) :");
    if (!askdigit(o)) return;
  }
  ws.nds = static_cast<int16_t>(src);
  ws.pf[ndsnew][3] = 5;  // drawn as a line alone
  bool done = choice == 1 ? polynomial(ndsnew, o) : choice == 5 ? bezier(ndsnew) : logfit(choice, ndsnew);
  if (!done) {
    con::anykey();
    ws = before;
  }
}

// The y values of firstds + 1..lastds differ from those of firstds; a point
// that firstds does not have counts as a difference.
bool mismatch(int firstds, int lastds) {
  for (int d = firstds + 1; d <= lastds; ++d) {
    for (int i = 1; i <= ws.nxy[d]; ++i) {
      if (i > ws.nxy[firstds] || ws.y[i][d] != ws.y[i][firstds]) return true;
    }
  }
  return false;
}

bool regressable(int firstds, int lastds) {
  if (lastds < firstds) {
    con::cputs("\n the last data set is below the first");
    return false;
  }
  if (!haspoints(firstds)) return false;
  for (int d = firstds + 1; d <= lastds; ++d) {
    if (ws.nxy[d] < ws.nxy[firstds]) {
      con::cprintf("\n data set %d holds fewer points than data set %d", d, firstds);
      return false;
    }
  }
  return true;
}

void regression() {
  const Workspace before = ws;
  int firstds, lastds;
  con::cputs("\n first data set :");
  if (!askdigit(firstds)) return;
  con::cputs("\n last data set :");
  if (!askdigit(lastds)) return;
  if (mismatch(firstds, lastds)) {
    con::cputs("\n\n  \tData Sets must have the same dependent (y) variables ");
    con::anykey();
    return;
  }
  if (!regressable(firstds, lastds) || !mlregress(firstds, lastds)) {
    con::anykey();
    ws = before;
    return;
  }
  con::cputs("\ncurve fit of the form a(0) + a(1)*x1 + a(2)*x2 + a(3)*x3 + ...");
  showcoefs(lastds - firstds + 1);
  con::cputs("\n R^2 = not calculated now");
  con::cputs("\n\nhit any key when ready");
  con::anykey();
}

}  // namespace

void curvefit() {
  for (;;) {
    const int choice = submenu(ROWS, 6, "ygxwbm   vodle", 14);
    if (choice >= 1 && choice <= 5) {
      fit(choice);
    } else if (choice == 6) {
      regression();
    } else if (!commandbar(choice, 14)) {
      return;
    }
  }
}
