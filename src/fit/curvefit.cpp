#include "src/fit/curvefit.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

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

const char* const ROWS[8] = {
    "CURVE FIT MENU",
    "pol(Y)nomial (deg 1-9)        |",
    "lo(G)arithmic                 |",
    "e(X)ponential                 |",
    "po(W)er                       |",
    "(B)ezier curve                |",
    "(M)ultiple linear regression  |",
    "(F)ormula, least squares in y |",
};
enum Item {
  ITEM_POLYNOMIAL = 1,
  ITEM_LOGARITHMIC,
  ITEM_EXPONENTIAL,
  ITEM_POWER,
  ITEM_BEZIER,
  ITEM_REGRESSION,
  ITEM_FORMULA
};
// The fit of each item of the menu that has one of the straight-line kinds.
int logkind(int item) {
  return item == ITEM_LOGARITHMIC ? LOGARITHMIC : item == ITEM_EXPONENTIAL ? EXPONENTIAL : POWER;
}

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

// "± se   95%: [lo, hi]", the interval left out where no error can be given.
std::string errors(const Fit& f, int k) {
  if (std::isnan(f.se[k])) return pm(f.se[k]);
  char text[80];
  std::snprintf(text, sizeof text, "%s   95%%: [%g, %g]", pm(f.se[k]).c_str(), f.lo[k], f.hi[k]);
  return text;
}

// The coefficient lines a(0)..a(p - 1) of the fit that sx holds.
void showcoefs(const Fit& f) {
  for (int k = 0; k < f.p; ++k) console::cprintf("\na(%d) = %g %s", k, ws.sx[k + 1], errors(f, k).c_str());
}

// Whether a curve of n points was written; one with points left out waits
// for a key after its message, one without any is refused.
bool written(int n) {
  if (n > 0 && n < 100) console::anykey();
  return n > 0;
}

// The curve of the fit that sx holds into ndsnew.
bool curve(int fitype, int ndsnew, int op) { return written(calcurvfit(fitype, ndsnew, op)); }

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

// The screens of the straight-line fits through logarithmised points.
struct LogFit {
  const char* heading;
  const char* anykey;
};
LogFit logscreen(int fitype) {
  switch (fitype) {
    case LOGARITHMIC: return {"\n curve of the form :  y = a*ln(x) + b", "\n\n Hit any key when ready  "};
    case EXPONENTIAL: return {"\n curve fit of the form : y = b*exp(a*x)", "\n\n Hit any key when ready  "};
    default: return {"\n curve fit of the form :  y = b*x^a", "\n\n Hit any key when ready "};
  }
}

// The exponential or power curve fitted to y itself, shown below the
// straight line's result; true when it is there to be chosen. The result or
// the refusal takes a row of its own below the heading, as the line's a and
// b do: after it, the widest numbers or the longest refusal would run past
// the 80th column.
bool showiny(const Fit& f) {
  console::cputs("\n least squares in y:");
  if (!f.refused.empty()) {
    console::cprintf("\n %s", f.refused.c_str());
    return false;
  }
  console::cprintf("\n a= %g %s   b= %g %s", f.coef[0], pm(f.se[0]).c_str(), f.coef[1], pm(f.se[1]).c_str());
  showr2("R^2 of y", f.r2);
  console::cputs("\n (Y) puts this curve into the data set, any other key the one above");
  return true;
}

// One key without echo; an extended key read whole.
int onekey() {
  const int key = console::getch();
  if (key == 0) console::getch();
  return key;
}

// The logarithmised points go into the destination, which becomes the working
// data set; the fit itself takes the logarithms of the source in double. The
// exponential and power screens also show the fit in y, which the key y puts
// into the destination instead.
bool logfit(int fitype, int ndsnew) {
  const Model& m = model(fitype);
  const LogFit screen = logscreen(fitype);
  const int src = ws.nds;
  const Fit fit = fitlog(fitype, src);
  if (refused(fit.refused)) return false;
  const Fit iny = m.logy ? fitlog(fitype == EXPONENTIAL ? EXPONENTIAL_Y : POWER_Y, src) : Fit{};
  Points logged = ws.points(src);
  for (double& x : logged.x) x = m.logx ? std::log(x) : x;
  for (double& y : logged.y) y = m.logy ? std::log(y) : y;
  ws.edit(ndsnew) = std::move(logged);
  ws.nds = ndsnew;
  console::cputs(screen.heading);
  if (!putsx(fit)) return false;
  console::cprintf("\n a= %g %s   b= %g %s ", ws.sx[2], pm(fit.se[0]).c_str(), ws.sx[1], pm(fit.se[1]).c_str());
  showr2("R^2", fit.r2);
  if (m.logy) showr2("R^2 of y", fit.r2y);
  const bool choice = m.logy && showiny(iny);
  console::cputs(screen.anykey);
  const int key = onekey();
  if (choice && (key == 'y' || key == 'Y')) return putsx(iny) && written(putcurve(iny, ndsnew, 1, true));
  return curve(fitype, ndsnew, 1);
}

// The formula and its starting values as typed; false when Esc or Ctrl-C
// cancels.
bool askformula(std::string& text, std::string& start) {
  char line[61];
  console::cputs("\nformula of x and the parameters a to h :\n y = ");
  if (!breadline(line, 59)) return false;
  text = line;
  console::cputs("\nstarting values (as a=1, b=0.5; Enter: all 1) :\n ");
  if (!breadoptional(line, 59)) return false;
  start = line;
  return true;
}

// The formula fitted to the working data set, shown with its errors and
// intervals; its curve into ndsnew.
bool formula(int ndsnew, const std::string& text, const std::string& start) {
  auto compiled = std::make_shared<Formula>();
  std::vector<double> values;
  if (refused(prepare(text, start, *compiled, values))) return false;
  const Fit f = fitformula(compiled, values, ws.nds);
  if (refused(f.refused) || !putsx(f)) return false;
  console::clrscr();
  console::cprintf("\ncurve fit of the form y = %s", text.c_str());
  for (int k = 0; k < f.p; ++k)
    console::cprintf("\n%c = %g %s", compiled->letters()[k], f.coef[k], errors(f, k).c_str());
  showr2("R^2", f.r2);
  console::cprintf("\n residual sd = %g   after %d iterations", f.sd, f.iterations);
  console::cputs("\n\nhit any key when ready");
  console::anykey();
  return written(putcurve(f, ndsnew, 0, true));
}

bool bezier(int ndsnew) {
  if (refused(nopoints(ws.nds))) return false;
  bplot(ndsnew);
  return true;
}

// Runs a fit of the menu (all but the regression); Esc or Ctrl-C at a prompt
// returns at once, and a refused fit waits for a key; both leave the
// workspace as the command found it.
void fit(int item) {
  const Workspace before = ws;
  clearwindow();
  int src, ndsnew, o = 0;
  std::string text, start;
  console::cputs("\ndata set to curve fit :");
  if (!askdigit(src)) return;
  console::cputs("\ndata set that curve fit will become : ");
  if (!askdigit(ndsnew)) return;
  if (item == ITEM_POLYNOMIAL) {
    console::cputs("\norder of least squares polynomial to fit to data (<10) :");
    if (!askdigit(o)) return;
  }
  if (item == ITEM_FORMULA && !askformula(text, start)) return;
  ws.nds = src;
  ws.pf[ndsnew][3] = 5;  // drawn as a line alone
  bool done = item == ITEM_POLYNOMIAL ? polynomial(ndsnew, o)
              : item == ITEM_BEZIER   ? bezier(ndsnew)
              : item == ITEM_FORMULA  ? formula(ndsnew, text, start)
                                      : logfit(logkind(item), ndsnew);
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
    const int choice = submenu(ROWS, 7, "ygxwbmf  vodle", 14);
    if (choice == ITEM_REGRESSION) {
      regression();
    } else if (choice >= ITEM_POLYNOMIAL && choice <= ITEM_FORMULA) {
      fit(choice);
    } else if (!commandbar(choice, 14)) {
      return;
    }
  }
}
