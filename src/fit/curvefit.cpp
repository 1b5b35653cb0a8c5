#include "src/fit/curvefit.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/console/console.h"
#include "src/fit/bezier.h"
#include "src/fit/lsq.h"
#include "src/fit/solution.h"
#include "src/fit/submenu.h"
#include "src/frame/commandbar.h"
#include "src/frame/frame.h"
#include "src/frame/input.h"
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

// Writes the refusal, if any; true when there is one.
bool refused(const std::string& why) {
  if (!why.empty()) console::cprintf("\n %s", why.c_str());
  return !why.empty();
}

// "± se", or "± -" where no error can be given (as many points as coefficients).
std::string pm(double se) {
  if (std::isnan(se)) return "± -";
  char text[32];
  std::snprintf(text, sizeof text, "± %g", se);
  return text;
}

void showr2(const char* name, double r2) {
  if (std::isnan(r2)) {
    console::cprintf("\n %s = not defined (all y equal)", name);
  } else {
    console::cprintf("\n %s = %g", name, r2);
  }
}

// The coefficient lines a(0)..a(p - 1) of the fit that sx holds.
void showcoefs(const Fit& f) {
  for (int k = 0; k < f.p; ++k) console::cprintf("\na(%d) = %g %s", k, ws.sx[k + 1], pm(f.se[k]).c_str());
}

// The curve of the fit into ndsnew; a curve with points left out waits for a
// key after its message, one without any is refused.
bool curve(int fitype, int ndsnew, int op) {
  const int n = calcurvfit(fitype, ndsnew, op);
  if (n > 0 && n < 100) console::anykey();
  return n > 0;
}

bool polynomial(int ndsnew, int o) {
  double r2 = 0;
  if (!curvfit(o, r2)) return false;
  console::clrscr();
  console::cputs("\ncurve fit of the form a(0) + a(1)*x + a(2)*x^2 + a(3)*x^3 + ...");
  showcoefs(sxfit(POLYNOMIAL, o + 1));
  showr2("R^2", r2);
  console::cputs("\n\nhit any key when ready");
  console::anykey();
  return curve(POLYNOMIAL, ndsnew, o);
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

// The logarithmised points go into the destination, which becomes the working
// data set; the fit itself takes the logarithms of the source in double.
bool logfit(int fitype, int ndsnew) {
  const LogFit& f = LOGFITS[fitype - 2];
  const int src = ws.nds;
  const Fit fit = fitlog(fitype, src);
  if (refused(fit.refused)) return false;
  Points logged = ws.points(src);
  for (double& x : logged.x) x = f.logx ? std::log(x) : x;
  for (double& y : logged.y) y = f.logy ? std::log(y) : y;
  ws.edit(ndsnew) = std::move(logged);
  ws.nds = ndsnew;
  console::cputs(f.heading);
  if (!putsx(fit)) return false;
  console::cprintf("\n a= %g %s   b= %g %s ", ws.sx[2], pm(fit.se[0]).c_str(), ws.sx[1], pm(fit.se[1]).c_str());
  showr2("R^2", fit.r2);
  if (f.logy) showr2("R^2 of y", fit.r2y);
  console::cputs(f.anykey);
  console::anykey();
  return curve(fitype, ndsnew, 1);
}

bool bezier(int ndsnew) {
  if (refused(nopoints(ws.nds))) return false;
  bplot(ndsnew);
  return true;
}

// Runs fit 1..5 of the menu; Esc or Ctrl-C at a prompt returns at once, and a
// refused fit waits for a key; both leave the workspace as the command found it.
void fit(int choice) {
  const Workspace before = ws;
  clearwindow();
  int src, ndsnew, o = 0;
  console::cputs("\ndata set to curve fit :");
  if (!askdigit(src)) return;
  console::cputs("\ndata set that curve fit will become : ");
  if (!askdigit(ndsnew)) return;
  if (choice == 1) {
    console::cputs("\norder of least squares polynomial to fit to data (<10) :");
    if (!askdigit(o)) return;
  }
  ws.nds = src;
  ws.pf[ndsnew][3] = 5;  // drawn as a line alone
  bool done = choice == 1 ? polynomial(ndsnew, o) : choice == 5 ? bezier(ndsnew) : logfit(choice, ndsnew);
  if (!done) {
    console::anykey();
    ws = before;
  }
}

// The results take the work window below the status line, above the
// command bar: the prompts below the menu leave too few rows for them.
void regression() {
  const Workspace before = ws;
  int firstds, lastds;
  console::cputs("\n first data set :");
  if (!askdigit(firstds)) return;
  console::cputs("\n last data set :");
  if (!askdigit(lastds)) return;
  if (!mlregress(firstds, lastds)) {
    console::anykey();
    ws = before;
    return;
  }
  const Fit f = sxfit(REGRESSION, lastds - firstds + 2);
  console::clrscr();
  console::cputs("\ncurve fit of the form a(0) + a(1)*x1 + a(2)*x2 + a(3)*x3 + ...");
  showcoefs(f);
  showr2("R^2", f.r2);
  console::cputs("\n\nhit any key when ready");
  console::anykey();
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
