// The view command: the plot of the workspace on the graphics screen. The full
// layout (640 x 480) has frame, ticks, labels, texts, legend, markers and line
// styles; the smaller modes get the frame and plain polylines only.
#include "src/plot/screenplot.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/utf8.h"
#include "platform/console/console.h"
#include "platform/graphics/graphics.h"
#include "src/frame/frame.h"
#include "src/plot/autoscale.h"
#include "src/plot/axis.h"
#include "src/plot/axislabels.h"
#include "src/plot/layout.h"
#include "src/plot/legend.h"
#include "src/plot/logscale.h"
#include "src/plot/symbols.h"
#include "src/plot/timeaxis.h"
#include "src/workspace.h"

namespace {

struct Frame {
  int pxmin, pxmax, pymin, pymax;
  bool full;  // the 640 x 480 layout
};

// State of one plot shared by its steps.
struct Plot {
  Frame f{};
  axis::Axis ax, ay;          // data to page, x along the frame and y up it
  int width = 0, height = 0;  // the page
  char tickstr[20] = "";      // current tick label, or the plot character of a data set
  int symbol = 0;             // screen symbol code; 0 (nothing) until a letter sets it
  int linetyp = SOLID_LINE;
  unsigned linesty = 0;
  int horiz = 0, vert = 0;  // top-left corner of the legend
};

// The frame of a detected driver and mode; false for a combination that has none.
bool choose_frame(int driver, int mode, Frame& f) {
  bool cga_kind = driver == CGA || driver == MCGA;
  bool ega_kind = driver == EGA || driver == EGA64 || driver == EGAMONO || driver == VGA;
  if ((driver == VGA && mode == 2) || (driver == MCGA && mode == 5)) {
    f = {layout::LEFT, layout::RIGHT, layout::TOP, layout::BOTTOM, true};
  } else if (cga_kind && mode >= 0 && mode <= 3) {
    f = {2, 318, 2, 198, false};
  } else if ((mode == 4 && cga_kind) || (mode == 0 && ega_kind)) {
    f = {15, 639, 2, 198, false};
  } else if ((mode == 1 && ega_kind) || (driver == EGAMONO && mode == 3)) {
    f = {15, 639, 5, 345, false};
  } else {
    return false;
  }
  return true;
}

// The axes of the workspace on the chosen frame (x from its left edge to its
// right, y from its bottom edge up to its top) and the page they are drawn on.
void start(Plot& p) {
  p.ax = xaxis_of(p.f.pxmin, p.f.pxmax);
  p.ay = yaxis_of(p.f.pymax, p.f.pymin);
  p.width = graphics::drawing().width;
  p.height = graphics::drawing().height;
}

// Equal limits or a zero interval leave nothing to map or count; such a plot
// is refused before the graphics screen is opened. Returns the reason or null.
// A log axis needs no interval, and limits at or below 0 give way to the
// data's decades.
const char* refusal() {
  const bool xlog = ws.xscale == AxisScale::Log, ylog = ws.yscale == AxisScale::Log;
  if (ws.xmin == ws.xmax && !(xlog && ws.xmin <= 0)) return " \n\n x axis limits are equal: nothing to plot ";
  if (ws.ymin == ws.ymax && !(ylog && ws.ymin <= 0)) return " \n\n y axis limits are equal: nothing to plot ";
  if (ws.xint == 0.0 && !xlog) return " \n\n x axis interval is 0: nothing to plot ";
  if (ws.yint == 0.0 && !ylog) return " \n\n y axis interval is 0: nothing to plot ";
  return nullptr;
}

double textwidth(const char* s) { return layout::CELL * static_cast<double>(base::utf8::count(s)); }

// Where a text at x starts once moved inside the page.
double inside(const Plot& p, double x, const char* s) { return std::fmax(0, std::fmin(x, p.width - textwidth(s))); }

// A text at page position (x, y), moved inside the page where it would cross
// an edge, each coordinate rounded once.
void text(const Plot& p, double x, double y, const char* s) {
  outtextxy(axis::pixel(inside(p, x, s)), axis::pixel(std::fmax(0, std::fmin(y, p.height - 1.0 * layout::CELL))), s);
}

void drawframe(const Frame& f) {
  line(f.pxmin, f.pymin, f.pxmin, f.pymax);
  line(f.pxmin, f.pymax, f.pxmax, f.pymax);
  line(f.pxmax, f.pymin, f.pxmax, f.pymax);
  line(f.pxmin, f.pymin, f.pxmax, f.pymin);
}

// Which labels of the x axis are written, each starting at lefts[k], moved
// inside the page at either end (see spaced()).
std::vector<bool> shown(const Plot& p, const std::vector<double>& lefts, const std::vector<std::string>& labels) {
  // The written characters' extent: a label's blank sign column is no text.
  std::vector<double> left, right;
  for (size_t i = 0; i < labels.size(); ++i) {
    const double at = inside(p, lefts[i], labels[i].c_str());
    left.push_back(at +
                   static_cast<double>(std::min(labels[i].find_first_not_of(' '), labels[i].size())) * layout::CELL);
    right.push_back(at + textwidth(labels[i].c_str()) + layout::CELL);
  }
  return spaced(left, right);
}

// The page positions of a log axis's minor ticks; none on a linear axis or
// one that does not tick every decade.
std::vector<double> minors(const axis::Axis& a) {
  std::vector<double> out;
  if (a.scale == axis::Scale::Log && axis::decade_step(a.lo, a.hi) == 1)
    for (double v : logscale::minorticks(a.lo, a.hi)) out.push_back(a.at(v));
  return out;
}

// Ticks at their values, 5 pixels in from the bottom and the top edge, each
// labelled below the frame (a decade's label centred under it); minor ticks
// 3 pixels in. Ticks, lines and symbols are drawn at their unrounded page
// positions, which the raster rounds once and documents keep; texts stay on
// the pixels of their cells.
void xticks(Plot& p) {
  const Frame& f = p.f;
  std::vector<double> at;
  std::vector<std::string> labels;
  axis_ticks(p.ax, ws.xint, ws.xtime, 10, at, labels);
  std::vector<double> exact, left;
  for (size_t k = 0; k < at.size(); ++k) {
    exact.push_back(p.ax.at(at[k]));
    const int pt = axis::pixel(exact[k]);
    left.push_back(p.ax.scale == axis::Scale::Log ? pt - textwidth(labels[k].c_str()) / 2 : pt - 30);
  }
  const std::vector<bool> show = shown(p, left, labels);
  for (size_t k = 0; k < at.size(); ++k) {
    graphics::line(exact[k], f.pymax, exact[k], f.pymax - 5);
    graphics::line(exact[k], f.pymin, exact[k], f.pymin + 5);
    std::snprintf(p.tickstr, sizeof p.tickstr, "%s", labels[k].c_str());
    if (show[k]) text(p, left[k], f.pymax + 4, p.tickstr);
  }
  for (double m : minors(p.ax)) {
    graphics::line(m, f.pymax, m, f.pymax - 3);
    graphics::line(m, f.pymin, m, f.pymin + 3);
  }
}

// Ticks in from the right and the left edge, labelled at the page's left
// edge; minor ticks 3 pixels in.
void yticks(Plot& p) {
  const Frame& f = p.f;
  for (double m : minors(p.ay)) {
    graphics::line(f.pxmax, m, f.pxmax - 3, m);
    graphics::line(f.pxmin, m, f.pxmin + 3, m);
  }
  std::vector<double> at;
  std::vector<std::string> labels;
  axis_ticks(p.ay, ws.yint, ws.ytime, 7, at, labels);
  for (size_t k = 0; k < at.size(); ++k) {
    const double exact = p.ay.at(at[k]);
    graphics::line(f.pxmax, exact, f.pxmax - 5, exact);
    graphics::line(f.pxmin, exact, f.pxmin + 5, exact);
    std::snprintf(p.tickstr, sizeof p.tickstr, "%s", labels[k].c_str());
    text(p, 0, axis::pixel(exact) - 5, p.tickstr);
  }
}

// A text centred on x = 350 by its width in character cells.
double centred(const char* s) { return 350 - textwidth(s) / 2; }

void texts(const Plot& p) {
  text(p, 0, 0, ws.ylabel);
  text(p, centred(ws.xlabel), 460, ws.xlabel);
  text(p, centred(ws.title), 470, ws.title);
}

// The legend's anchor mapped to the page, moved left and up where its
// widest text or its last row would leave the page.
void placelegend(Plot& p) {
  const legend::Point a = legend::anchor(p.ax, p.ay, ws.legpos[0], ws.legpos[1]);
  const layout::Legend size = layout::legend(ws);
  p.horiz = axis::pixel(std::fmin(p.ax.at(a.x), p.width - layout::TEXT - size.text));
  p.vert = axis::pixel(std::fmin(p.ay.at(a.y), p.height - 1.0 * layout::ROW * size.rows));
}

int symbolcode(char letter, int previous) {
  switch (letter) {
    case 's': return 1;
    case 'c': return 2;
    case 'd': return 3;
    case 't': return 4;
    case 'p': return 5;
    case 'q': return 6;
    case 'l': return 7;
    case 'i': return 8;
    case 'r': return 9;
    case 'e': return 10;
    default: return previous;
  }
}

// Line style of a line type. Line type 2 has none: its points are drawn as
// "." characters (see dataset()).
void linestyle(Plot& p, int n) {
  struct Style {
    int typ;
    unsigned sty;
  };
  Style s{SOLID_LINE, 0};
  switch (ws.pf[n][2]) {
    case 3: s = {DOTTED_LINE, 0}; break;
    case 4: s = {DASHED_LINE, 0}; break;
    case 5: s = {USERBIT_LINE, 0xFFF0}; break;
    case 6: s = {USERBIT_LINE, 0xFF88}; break;
    case 7: s = {USERBIT_LINE, 0xFF9C}; break;
    case 8: s = {USERBIT_LINE, 0xFCCC}; break;
    default: break;
  }
  p.linetyp = s.typ;
  p.linesty = s.sty;
}

// The points of data set n on the page, unrounded; ok[i] is false for a
// point that has no position (a coordinate that is not a finite number, or
// one at or below 0 on a log axis, which leftout() counts), which is not drawn.
// Index 0 is unused, as in the workspace.
struct Pixels {
  int count = 0;
  std::vector<double> px, py;
  std::vector<bool> ok;
  int x(int i) const { return axis::pixel(px[static_cast<size_t>(i)]); }
  int y(int i) const { return axis::pixel(py[static_cast<size_t>(i)]); }
  bool has(int i) const { return ok[static_cast<size_t>(i)]; }
};

Pixels mappoints(const Plot& p, int n) {
  Pixels pts;
  pts.count = ws.nxy(n);
  const auto size = static_cast<size_t>(pts.count) + 1;
  pts.px.assign(size, 0);
  pts.py.assign(size, 0);
  pts.ok.assign(size, false);
  for (int i = 1; i <= pts.count; ++i) {
    const auto k = static_cast<size_t>(i);
    pts.px[k] = p.ax.at(ws.x(i, n));
    pts.py[k] = p.ay.at(ws.y(i, n));
    pts.ok[k] = std::isfinite(pts.px[k]) && std::isfinite(pts.py[k]);
  }
  return pts;
}

// The data set's line: one polyline through each run of points that have a
// position, so that its pattern runs on along it.
void polylines(const Pixels& pts) {
  std::vector<double> run;
  for (int i = 1; i <= pts.count; ++i) {
    if (pts.has(i)) {
      run.push_back(pts.px[static_cast<size_t>(i)]);
      run.push_back(pts.py[static_cast<size_t>(i)]);
    }
    if (!pts.has(i) || i == pts.count) {
      if (run.size() >= 4) graphics::drawpoly(static_cast<int>(run.size() / 2), run.data());
      run.clear();
    }
  }
}

void marker(const Plot& p, int mode, const Pixels& pts, int i) {
  if (!pts.has(i)) return;
  if (mode == 3 || mode == 4) screensym(pts.px[static_cast<size_t>(i)], pts.py[static_cast<size_t>(i)], p.symbol);
  if (mode == 1 || mode == 2) outtextxy(pts.x(i) - 4, pts.y(i) - 4, p.tickstr);
}

// A symbol is drawn solid; the legend line in the data set's style.
void legendentry(const Plot& p, int n, int mode) {
  int row = p.vert + layout::ROW * n;
  if (mode < 3) {
    outtextxy(p.horiz, row, p.tickstr);
  } else if (mode <= 4) {
    screensym(p.horiz + 4, row + 4, p.symbol);
  } else {
    setlinestyle(p.linetyp, p.linesty, NORM_WIDTH);
    line(p.horiz - layout::MARK, row + 4, p.horiz + 8, row + 4);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  }
  outtextxy(p.horiz + layout::TEXT, row, ws.plbl[n]);
}

// The data stops at the frame; its edges are the frame's lines.
void clipdata(const Frame& f) { graphics::clip_to(f.pxmin, f.pymin, f.pxmax, f.pymax); }

// The line through the points in the data set's style, then the markers on
// it, always solid. Line type 2 draws a "." at every point (mode 1) and
// leaves the data set's style as it is. All of it, legend entry included, is
// recorded with the data set's pen, as the plotter draws it; only printed
// documents show pens. The points are clipped at the frame, the legend entry
// is not.
void dataset(Plot& p, int n) {
  graphics::set_pen(ws.pf[n][1]);
  p.symbol = symbolcode(ws.ps[n], p.symbol);
  linestyle(p, n);
  const bool dots = ws.pf[n][2] == 2;
  const Pixels pts = mappoints(p, n);
  int mode = dots ? 1 : ws.pf[n][3];
  if (mode == 1 || mode == 2) {
    p.tickstr[0] = dots ? '.' : ws.ps[n];
    p.tickstr[1] = '\0';
  }
  clipdata(p.f);
  if (mode != 1 && mode != 3) {
    setlinestyle(p.linetyp, p.linesty, NORM_WIDTH);
    polylines(pts);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  }
  for (int i = 1; i <= pts.count; ++i) marker(p, mode, pts, i);
  graphics::clip_off();
  if (pts.count >= 1) legendentry(p, n, mode);
  graphics::set_pen(0);
}

void fullplot(Plot& p) {
  drawframe(p.f);
  xticks(p);
  yticks(p);
  texts(p);
  placelegend(p);
  for (int n = 0; n < 10; ++n) dataset(p, n);
}

void reducedplot(const Plot& p) {
  drawframe(p.f);
  clipdata(p.f);
  for (int n = 0; n < 10; ++n) {
    const Pixels pts = mappoints(p, n);
    polylines(pts);
  }
  graphics::clip_off();
}

// One key, then the text screen again.
void backtotext() {
  console::anykey();
  if (graphics::active()) closegraph();
  setupwindow();
}

}  // namespace

const char* drawplot() {
  if (const char* why = refusal()) return why;
  int driver = VGA, mode = VGAHI;
  initgraph(&driver, &mode, "");
  Plot p;
  choose_frame(driver, mode, p.f);
  start(p);
  fullplot(p);
  closegraph();
  return nullptr;
}

bool axis_ticks(const axis::Axis& a, double interval, bool time, size_t width, std::vector<double>& at,
                std::vector<std::string>& labels) {
  if (!time || !timeaxis::fits(a.lo, a.hi)) {
    at = axis::ticks(a, interval);
    labels = a.scale == axis::Scale::Log ? logscale::decadelabels(at) : ticklabels(at);
    return false;
  }
  for (const timeaxis::Tick& t :
       timeaxis::time_ticks(std::fmin(a.lo, a.hi), std::fmax(a.lo, a.hi), timeaxis::MAX_TICKS, width)) {
    at.push_back(t.at);
    labels.push_back(t.label);
  }
  return true;
}

axis::Axis xaxis_of(double from, double to) { return plot_axis(ws, true, from, to); }
axis::Axis yaxis_of(double from, double to) { return plot_axis(ws, false, from, to); }

int leftout() {
  const bool xlog = ws.xscale == AxisScale::Log, ylog = ws.yscale == AxisScale::Log;
  int count = 0;
  for (int n = 0; n < 10; ++n)
    for (int i = 1; i <= ws.nxy(n); ++i) {
      const double x = ws.x(i, n), y = ws.y(i, n);
      count += std::isfinite(x) && std::isfinite(y) && ((xlog && x <= 0) || (ylog && y <= 0));
    }
  return count;
}

std::string leftoutnote(int count) {
  if (count <= 0) return {};
  return (count == 1 ? std::string("1 point") : std::to_string(count) + " points") +
         " at or below 0 left out: a log axis has no place for them";
}

void screenplot() {
  if (const char* why = refusal()) {
    console::cputs(why);
    backtotext();
    return;
  }
  if (registerbgidriver(EGAVGA_driver) < 0) console::cprintf("\n\nregister bgi error\n");
  if (registerbgidriver(CGA_driver) < 0) console::cprintf("\n\nregister bgi error\n");

  int grfdriver = DETECT;
  int grfmode = 1;
  initgraph(&grfdriver, &grfmode, "");
  int g_error = graphresult();
  if (g_error < 0) {
    // The work is kept: back to the menu rather than out of the program.
    console::cprintf("initgraph error : %s.\n", grapherrormsg(g_error));
    backtotext();
    return;
  }

  Plot p;
  bool supported = grfdriver == VGA || (grfdriver >= CGA && grfdriver <= EGAMONO);
  if (!supported || !choose_frame(grfdriver, grfmode, p.f)) {
    // Nothing is drawn, so the text screen comes back before the wait and
    // the message is what the user sees.
    closegraph();
    console::cprintf(" \n\nThe graphics drivers in the software won't work with this screen\n\n");
    backtotext();
    return;
  }
  start(p);
  if (p.f.full) {
    fullplot(p);
  } else {
    reducedplot(p);
  }
  if (const std::string note = leftoutnote(leftout()); !note.empty()) {
    // Said once the plot has been seen, on the text screen.
    console::anykey();
    closegraph();
    console::cprintf(" \n\n %s ", note.c_str());
  }
  backtotext();
}
