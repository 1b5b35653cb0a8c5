// The view command: the plot of the workspace on the graphics screen. The full
// layout (640 x 480) has frame, ticks, labels, texts, legend, markers and line
// styles; the smaller modes get the frame and plain polylines only.
#include "src/plot/screenplot.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/base/utf8.h"
#include "platform/console/console.h"
#include "platform/graphics/graphics.h"
#include "src/frame/frame.h"
#include "src/plot/axislabels.h"
#include "src/plot/symbols.h"
#include "src/workspace.h"

namespace {

// Pixel arithmetic runs in double precision, in the order of the formulas. In
// double, span / range x range rounds back to the span for the usual limits, so
// the axis limits land on the frame edges; in extended precision 430 / 100 x 100
// lies just above 430 and the top of the default y axis would fall one pixel
// above the frame.
using real = double;

struct Frame {
  int pxmin, pxmax, pymin, pymax;
  bool full;  // the 640 x 480 layout
};

// State of one plot shared by its steps.
struct Plot {
  Frame f{};
  char tickstr[20] = "";  // current tick label, or the plot character of a data set
  int symbol = 0;         // screen symbol code; 0 (nothing) until a letter sets it
  int linetyp = SOLID_LINE;
  unsigned linesty = 0;
  int horiz = 0, vert = 0;  // top-left corner of the legend
};

// Graphics coordinates are 16-bit: a pixel position is cut toward zero and
// held to that range, so points far outside the axes stay drawable.
int topixel(real v) {
  if (v <= -32768.0) return -32768;
  if (v >= 32767.0) return 32767;
  return static_cast<int>(v);
}

int mapx(const Frame& f, real X) {
  real factor = static_cast<real>(f.pxmax - f.pxmin) / (ws.xmax - ws.xmin);
  return topixel((X - ws.xmin) * factor + f.pxmin);
}

int mapy(const Frame& f, real Y) {
  real pydif = f.pymax - f.pymin;
  real factor = pydif / (ws.ymax - ws.ymin);
  return topixel(pydif - (Y - ws.ymin) * factor + f.pymin);
}

// The frame of a detected driver and mode; false for a combination that has none.
bool choose_frame(int driver, int mode, Frame& f) {
  bool cga_kind = driver == CGA || driver == MCGA;
  bool ega_kind = driver == EGA || driver == EGA64 || driver == EGAMONO || driver == VGA;
  if ((driver == VGA && mode == 2) || (driver == MCGA && mode == 5)) {
    f = {65, 639, 15, 445, true};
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

// Equal limits or a zero interval leave nothing to map or count; such a plot
// is refused before the graphics screen is opened. Returns the reason or null.
const char* refusal() {
  if (ws.xmin == ws.xmax) return " \n\n x axis limits are equal: nothing to plot ";
  if (ws.ymin == ws.ymax) return " \n\n y axis limits are equal: nothing to plot ";
  if (ws.xint == 0.0) return " \n\n x axis interval is 0: nothing to plot ";
  if (ws.yint == 0.0) return " \n\n y axis interval is 0: nothing to plot ";
  return nullptr;
}

// Number of ticks of an axis: the span over the interval, cut toward zero.
// More ticks than the frame has pixels could not be told apart (they all fall
// on the same few pixels), so the count is held to the frame's pixel span;
// that also bounds the loop for a tiny or non-finite interval.
int tickcount(real span, real interval, int pixels) {
  real q = span / interval;
  if (!std::isfinite(q) || q < 1.0) return 0;
  return q >= pixels ? pixels : static_cast<int>(q);
}

void settick(Plot& p, real value) {
  std::snprintf(p.tickstr, sizeof p.tickstr, "%s", maklab(static_cast<double>(value)));
}

void drawframe(const Frame& f) {
  line(f.pxmin, f.pymin, f.pxmin, f.pymax);
  line(f.pxmin, f.pymax, f.pxmax, f.pymax);
  line(f.pxmax, f.pymin, f.pxmax, f.pymax);
  line(f.pxmin, f.pymin, f.pxmax, f.pymin);
}

// The spacing is truncated once and then added up, so ticks may drift from
// their exact positions while the labels carry the exact values.
void xticks(Plot& p) {
  const Frame& f = p.f;
  real span = ws.xmax - ws.xmin;
  int ptn = tickcount(span, ws.xint, f.pxmax - f.pxmin);
  if (ptn == 0) return;
  int pint = topixel(static_cast<real>(f.pxmax - f.pxmin) / span * ws.xint);
  int pt = f.pxmin;
  for (int i = 1; i <= ptn; ++i) {
    pt += pint;
    line(pt, f.pymax, pt, f.pymax - 5);
    line(pt, f.pymin, pt, f.pymin + 5);
    settick(p, ws.xint * i + ws.xmin);
    outtextxy(pt - 30, f.pymax + 4, p.tickstr);
  }
}

void yticks(Plot& p) {
  const Frame& f = p.f;
  real span = ws.ymax - ws.ymin;
  int ptn = tickcount(span, ws.yint, f.pymax - f.pymin);
  if (ptn == 0) return;
  int pint = topixel(static_cast<real>(f.pymax - f.pymin) / span * ws.yint);
  int pt = f.pymax;
  for (int i = 1; i <= ptn; ++i) {
    pt -= pint;
    line(f.pxmax, pt, f.pxmax - 5, pt);
    line(f.pxmin, pt, f.pxmin + 5, pt);
    settick(p, ws.yint * i + ws.ymin);
    outtextxy(0, pt - 5, p.tickstr);
  }
}

// Half the length in characters, taken as pixels, left of x = 350.
int centred(const char* text) { return 350 - static_cast<int>(base::utf8::count(text)) / 2; }

void texts() {
  outtextxy(0, 0, ws.ylabel);
  outtextxy(centred(ws.xlabel), 460, ws.xlabel);
  outtextxy(centred(ws.title), 470, ws.title);
}

void placelegend(Plot& p) {
  const Frame& f = p.f;
  bool inside =
      ws.xmin <= ws.legpos[0] && ws.legpos[0] <= ws.xmax && ws.ymin <= ws.legpos[1] && ws.legpos[1] <= ws.ymax;
  if (inside) {
    p.horiz = mapx(f, ws.legpos[0]);
    p.vert = mapy(f, ws.legpos[1]);
  } else {
    p.horiz = topixel(static_cast<real>(f.pxmax - f.pxmin) * 0.8 + f.pxmin);
    p.vert = topixel(static_cast<real>(f.pymax - f.pymin) * 0.05 + f.pymin);
  }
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

// Line style of a line type; line type 2 instead turns the data set into a
// character plot of "." for good.
void linestyle(Plot& p, int n) {
  struct Style {
    int typ;
    unsigned sty;
  };
  Style s{SOLID_LINE, 0};
  switch (ws.pf[n][2]) {
    case 2:
      ws.ps[n] = '.';
      ws.pf[n][3] = 1;
      return;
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

// The points of data set n in pixels; ok[i] is false for a point that has no
// position (a coordinate that is not a finite number), which is not drawn.
// Counted from 1, as the points are.
struct Pixels {
  int count = 0;
  std::vector<int> px, py;
  std::vector<bool> ok;
};

void mappoints(const Frame& f, int n, Pixels& pts) {
  pts.count = ws.nxy(n);
  pts.px.assign(static_cast<size_t>(pts.count) + 1, 0);
  pts.py.assign(static_cast<size_t>(pts.count) + 1, 0);
  pts.ok.assign(static_cast<size_t>(pts.count) + 1, false);
  for (int i = 1; i <= pts.count; ++i) {
    const double X = ws.x(i, n), Y = ws.y(i, n);
    const size_t k = static_cast<size_t>(i);
    pts.ok[k] = std::isfinite(X) && std::isfinite(Y);
    pts.px[k] = pts.ok[k] ? mapx(f, X) : 0;
    pts.py[k] = pts.ok[k] ? mapy(f, Y) : 0;
  }
}

void segment(const Pixels& pts, int i) {
  if (pts.ok[i] && pts.ok[i + 1]) line(pts.px[i], pts.py[i], pts.px[i + 1], pts.py[i + 1]);
}

void marker(const Plot& p, int mode, const Pixels& pts, int i) {
  if (!pts.ok[i]) return;
  if (mode == 3 || mode == 4) screensym(pts.px[i], pts.py[i], p.symbol);
  if (mode == 1 || mode == 2) outtextxy(pts.px[i] - 4, pts.py[i] - 4, p.tickstr);
}

// Drawn in the style current after the data set's points: its own style when
// it has segments.
void legendentry(const Plot& p, int n, int mode) {
  int row = p.vert + 12 * n;
  if (mode < 3) {
    outtextxy(p.horiz, row, p.tickstr);
  } else if (mode <= 4) {
    screensym(p.horiz + 4, row + 4, p.symbol);
  } else {
    line(p.horiz - 5, row + 4, p.horiz + 8, row + 4);
  }
  outtextxy(p.horiz + 20, row, ws.plbl[n]);
}

// Marker of a point, then the segment that leaves it in the data set's style,
// so the first marker is solid and every later one takes the data set's style.
// All of it, legend entry included, is recorded with the data set's pen, as
// the plotter draws it; only printed documents show pens.
void dataset(Plot& p, int n) {
  graphics::set_pen(ws.pf[n][1]);
  p.symbol = symbolcode(ws.ps[n], p.symbol);
  linestyle(p, n);
  Pixels pts;
  mappoints(p.f, n, pts);
  int mode = ws.pf[n][3];
  if (mode == 1 || mode == 2) {
    p.tickstr[0] = ws.ps[n];
    p.tickstr[1] = '\0';
  }
  bool joined = mode != 1 && mode != 3;
  for (int i = 1; i < pts.count; ++i) {
    marker(p, mode, pts, i);
    if (joined) {
      setlinestyle(p.linetyp, p.linesty, NORM_WIDTH);
      segment(pts, i);
    }
  }
  if (pts.count >= 1) {
    marker(p, mode, pts, pts.count);
    legendentry(p, n, mode);
  }
  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  graphics::set_pen(0);
}

void fullplot(Plot& p) {
  drawframe(p.f);
  xticks(p);
  yticks(p);
  texts();
  placelegend(p);
  for (int n = 0; n < 10; ++n) dataset(p, n);
}

void reducedplot(const Frame& f) {
  drawframe(f);
  for (int n = 0; n < 10; ++n) {
    Pixels pts;
    mappoints(f, n, pts);
    for (int i = 1; i < pts.count; ++i) segment(pts, i);
  }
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
  fullplot(p);
  closegraph();
  return nullptr;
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
  if (p.f.full) {
    fullplot(p);
  } else {
    reducedplot(p.f);
  }
  backtotext();
}
