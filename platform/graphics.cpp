// The BGI-style graphics library: driver registration, adapter detection (a
// fake that tests can steer), line styles and the rasterizer that draws lines,
// polygons, circles, ellipses and 8 x 8 text into the canvas.
//
// Rules of this library, where the callers leave them open:
// - Drawing colour and fill colour are 15 (white) on a black canvas; the fill
//   is solid. Nothing changes them.
// - Coordinates are 16-bit: every coordinate and radius is first clamped to
//   -32767..32767 (clamp16), so the arithmetic below never overflows. Pixels
//   outside the canvas are dropped one by one in plot(); nothing else clips,
//   so a character half off the canvas shows its visible half.
// - Line styles: solid 0xFFFF, dotted 0xCCCC, center 0xFF18, dashed 0xF8F8,
//   user the given 16-bit pattern. Bit 15 is the first pixel of every line()
//   and the pattern advances one bit per pixel along the line (also over
//   pixels that fall outside the canvas, so clipping does not shift dashes).
//   Thickness 3 or more draws three pixels across the line; less draws one.
//   An unknown style is refused with grError and the style stays.
// - circle() is drawn solid whatever the line style; fillellipse() fills the
//   ellipse and its border in colour 15. Negative radii draw nothing.
// - Calls made while graphics is not active draw nothing and set the result
//   to grNoInitGraph. graphresult() returns the last result and resets it to
//   grOk.
// - Detection reports VGA 640 x 480 unless a test switch says otherwise; a
//   switched pair that has no resolution of its own gets 640 x 480.
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/font8x8.h"

// Identifying bytes only: the drivers themselves are this file.
const unsigned char EGAVGA_driver[] = {'E', 'G', 'A', 'V', 'G', 'A', 0};
const unsigned char CGA_driver[] = {'C', 'G', 'A', 0};

namespace {

constexpr int COORD_MAX = 32767;
constexpr uint8_t COLOUR = 15;

struct Detection {
  int driver = VGA;
  int mode = VGAHI;
  int result = grOk;
};

struct State {
  gfx::Canvas canvas;
  bool active = false;
  int result = grOk;
  unsigned pattern = 0xFFFF;
  bool thick = false;
  Detection detection;
  bool register_fails = false;
};

State st;

struct Size {
  int width, height;
};

// The resolution of a driver/mode pair; {0, 0} for a pair that does not exist.
Size resolution(int driver, int mode) {
  switch (driver) {
    case CGA:
      if (mode >= 0 && mode <= 3) return {320, 200};
      if (mode == 4) return {640, 200};
      break;
    case MCGA:
      if (mode >= 0 && mode <= 3) return {320, 200};
      if (mode == 4) return {640, 200};
      if (mode == 5) return {640, 480};
      break;
    case EGA:
    case EGA64:
    case VGA:
      if (mode == 0) return {640, 200};
      if (mode == 1) return {640, 350};
      if (driver == VGA && mode == 2) return {640, 480};
      break;
    case EGAMONO:
      if (mode == 0) return {640, 200};
      if (mode == 1 || mode == 3) return {640, 350};
      break;
    case IBM8514:
      if (mode == 0) return {640, 480};
      if (mode == 1) return {1024, 768};
      break;
    case HERCMONO:
      if (mode == 0) return {720, 348};
      break;
    case ATT400:
      if (mode >= 0 && mode <= 4) return {320, 200};
      if (mode == 5) return {640, 400};
      break;
    case PC3270:
      if (mode == 0) return {720, 350};
      break;
    default:
      break;
  }
  return {0, 0};
}

int clamp16(int v) { return std::clamp(v, -COORD_MAX, COORD_MAX); }

// The one place that decides whether a pixel is on the canvas.
void plot(int x, int y) {
  gfx::Canvas& c = st.canvas;
  if (x < 0 || y < 0 || x >= c.width || y >= c.height) return;
  c.pixels[static_cast<size_t>(y) * static_cast<size_t>(c.width) + static_cast<size_t>(x)] = COLOUR;
}

void span(int y, int x0, int x1) {
  const gfx::Canvas& c = st.canvas;
  if (y < 0 || y >= c.height) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, c.width - 1);
  for (int x = x0; x <= x1; ++x) plot(x, y);
}

// A line is walked from its end with the smaller major coordinate: pixel i is
// (a0 + i, b0 + sb * round(i * |db| / da)), ties rounded away from that end,
// which are the pixels Bresenham's algorithm chooses. So a line covers the
// same pixels in either direction and mirrored shapes stay symmetric; the
// pattern still starts at the first point the caller gave. Only the steps
// whose major coordinate lies on the canvas are visited. All values fit in 64
// bits since the coordinates are clamped to 16 bits.
void raster_line(int x1, int y1, int x2, int y2, unsigned pattern) {
  const bool xmajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
  int a0 = xmajor ? x1 : y1, b0 = xmajor ? y1 : x1;
  int a1 = xmajor ? x2 : y2, b1 = xmajor ? y2 : x2;
  const bool reversed = a1 < a0;
  if (reversed) {
    std::swap(a0, a1);
    std::swap(b0, b1);
  }
  const long long n = a1 - a0, m = std::abs(b1 - b0);
  const int sb = b1 < b0 ? -1 : 1;
  const int limit = (xmajor ? st.canvas.width : st.canvas.height) - 1;
  const long long first = std::max(0LL, -1LL * a0), last = std::min(n, 1LL * limit - a0);
  for (long long i = first; i <= last; ++i) {
    const long long bit = reversed ? n - i : i;
    if (!((pattern >> (15 - (bit & 15))) & 1U)) continue;
    const long long off = n == 0 ? 0 : (2 * i * m + n) / (2 * n);
    const int a = a0 + static_cast<int>(i);
    const int b = b0 + sb * static_cast<int>(off);
    for (int w = st.thick ? -1 : 0; w <= (st.thick ? 1 : 0); ++w) {
      if (xmajor) plot(a, b + w);
      else plot(b + w, a);
    }
  }
}

bool drawing() {
  if (!st.active) st.result = grNoInitGraph;
  return st.active;
}

void polyline(int numpoints, const int* pts, bool close) {
  if (numpoints < 1 || pts == nullptr) return;
  for (int i = 0; i + 1 < numpoints; ++i)
    line(pts[2 * i], pts[2 * i + 1], pts[2 * i + 2], pts[2 * i + 3]);
  const int last = 2 * (numpoints - 1);
  if (close && (pts[0] != pts[last] || pts[1] != pts[last + 1]))
    line(pts[last], pts[last + 1], pts[0], pts[1]);
}

// Even-odd scanline fill sampling pixel centres; an edge covers the rows from
// its upper end up to, not including, its lower end, so shared vertices count
// once.
void fill_polygon(int numpoints, const int* pts) {
  std::vector<int> xs(static_cast<size_t>(numpoints)), ys(static_cast<size_t>(numpoints));
  for (size_t i = 0; i < xs.size(); ++i) {
    xs[i] = clamp16(pts[2 * i]);
    ys[i] = clamp16(pts[2 * i + 1]);
  }
  const int top = std::max(*std::min_element(ys.begin(), ys.end()), 0);
  const int bottom = std::min(*std::max_element(ys.begin(), ys.end()), st.canvas.height - 1);
  std::vector<double> cuts;
  for (int y = top; y <= bottom; ++y) {
    cuts.clear();
    for (size_t i = 0; i < xs.size(); ++i) {
      const size_t j = (i + 1) % xs.size();
      const int ya = std::min(ys[i], ys[j]), yb = std::max(ys[i], ys[j]);
      if (y < ya || y >= yb) continue;
      cuts.push_back(xs[i] + static_cast<double>(y - ys[i]) * (xs[j] - xs[i]) / (ys[j] - ys[i]));
    }
    std::sort(cuts.begin(), cuts.end());
    for (size_t k = 0; k + 1 < cuts.size(); k += 2) {
      const double from = std::max(cuts[k], -1.0), to = std::min(cuts[k + 1], 1.0 * st.canvas.width);
      span(y, static_cast<int>(std::ceil(from)), static_cast<int>(std::floor(to)));
    }
  }
}

}  // namespace

int registerbgidriver(const void* driver) {
  if (st.register_fails || (driver != EGAVGA_driver && driver != CGA_driver)) {
    st.result = grInvalidDriver;
    return grInvalidDriver;
  }
  return driver == EGAVGA_driver ? EGA : CGA;
}

void initgraph(int* graphdriver, int* graphmode, const char* /*pathtodriver*/) {
  st.active = false;
  if (graphdriver == nullptr || graphmode == nullptr) {
    st.result = grError;
    return;
  }
  int driver = *graphdriver, mode = *graphmode;
  Size size = resolution(driver, mode);
  if (driver == DETECT) {
    if (st.detection.result < 0) {
      st.result = st.detection.result;
      *graphdriver = st.result;
      return;
    }
    driver = st.detection.driver;
    mode = st.detection.mode;
    size = resolution(driver, mode);
    if (size.width == 0) size = {640, 480};
  } else if (size.width == 0) {
    st.result = resolution(driver, 0).width == 0 ? grInvalidDriver : grInvalidMode;
    *graphdriver = st.result;
    return;
  }
  *graphdriver = driver;
  *graphmode = mode;
  st.canvas.width = size.width;
  st.canvas.height = size.height;
  st.canvas.pixels.assign(static_cast<size_t>(size.width) * static_cast<size_t>(size.height), 0);
  st.canvas.texts.clear();
  st.pattern = 0xFFFF;
  st.thick = false;
  st.active = true;
  st.result = grOk;
}

int graphresult() {
  const int r = st.result;
  st.result = grOk;
  return r;
}

const char* grapherrormsg(int errorcode) {
  switch (errorcode) {
    case grOk: return "No error";
    case grNoInitGraph: return "Graphics not initialized";
    case grNotDetected: return "Graphics hardware not detected";
    case grFileNotFound: return "Device driver file not found";
    case grInvalidDriver: return "Invalid device driver";
    case grNoLoadMem: return "Not enough memory to load driver";
    case grInvalidMode: return "Invalid graphics mode for selected driver";
    case grError: return "Graphics error";
    default: return "Unknown graphics error";
  }
}

void closegraph() { st.active = false; }

void setlinestyle(int linestyle, unsigned upattern, int thickness) {
  static constexpr unsigned patterns[] = {0xFFFF, 0xCCCC, 0xFF18, 0xF8F8};
  if (linestyle < SOLID_LINE || linestyle > USERBIT_LINE) {
    st.result = grError;
    return;
  }
  st.pattern = linestyle == USERBIT_LINE ? (upattern & 0xFFFFU) : patterns[linestyle];
  st.thick = thickness >= THICK_WIDTH;
}

void line(int x1, int y1, int x2, int y2) {
  if (!drawing()) return;
  raster_line(clamp16(x1), clamp16(y1), clamp16(x2), clamp16(y2), st.pattern);
}

void outtextxy(int x, int y, const char* textstring) {
  if (!drawing() || textstring == nullptr) return;
  st.canvas.texts.push_back({x, y, textstring});
  const int cy = clamp16(y);
  int cx = clamp16(x);
  for (const char* p = textstring; *p != '\0' && cx < st.canvas.width; ++p, cx += 8) {
    const uint8_t* rows = font8x8::glyph(static_cast<unsigned char>(*p));
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        if ((rows[r] >> (7 - c)) & 1U) plot(cx + c, cy + r);
  }
}

void drawpoly(int numpoints, const int* polypoints) {
  if (!drawing()) return;
  polyline(numpoints, polypoints, false);
}

void fillpoly(int numpoints, const int* polypoints) {
  if (!drawing() || numpoints < 1 || polypoints == nullptr) return;
  fill_polygon(numpoints, polypoints);
  polyline(numpoints, polypoints, true);
}

// Midpoint circle: the eight-way symmetric ring of pixels nearest radius r.
void circle(int x, int y, int radius) {
  if (!drawing() || radius < 0) return;
  const int cx = clamp16(x), cy = clamp16(y), r = std::min(radius, COORD_MAX);
  int px = 0, py = r, d = 1 - r;
  while (px <= py) {
    const int ox[] = {px, py, -px, -py}, oy[] = {py, px, py, px};
    for (int k = 0; k < 4; ++k) {
      plot(cx + ox[k], cy + oy[k]);
      plot(cx + ox[k], cy - oy[k]);
    }
    if (d < 0) {
      d += 2 * px + 3;
    } else {
      d += 2 * (px - py) + 5;
      --py;
    }
    ++px;
  }
}

// Row dy of the ellipse holds the pixels with w^2 ry^2 + dy^2 rx^2 below
// rx^2 ry^2 + rx ry (rx + ry) / 2; for a circle that is w^2 + dy^2 < r^2 + r,
// the same pixels the midpoint circle encloses.
void fillellipse(int x, int y, int xradius, int yradius) {
  if (!drawing() || xradius < 0 || yradius < 0) return;
  const int cx = clamp16(x), cy = clamp16(y);
  const long long rx = std::min(xradius, COORD_MAX), ry = std::min(yradius, COORD_MAX);
  const long long bound = rx * rx * ry * ry + rx * ry * (rx + ry) / 2;
  const int dy_from = std::max(-static_cast<int>(ry), -cy);
  const int dy_to = std::min(static_cast<int>(ry), st.canvas.height - 1 - cy);
  for (int dy = dy_from; dy <= dy_to; ++dy) {
    const long long rest = bound - 1LL * dy * dy * rx * rx;
    long long w = ry == 0 ? rx : static_cast<long long>(std::sqrt(static_cast<double>(rest) / static_cast<double>(ry * ry)));
    while (w > 0 && w * w * ry * ry >= rest) --w;
    while ((w + 1) * (w + 1) * ry * ry < rest && w < rx) ++w;
    w = std::min(w, rx);
    span(cy + dy, cx - static_cast<int>(w), cx + static_cast<int>(w));
  }
}

namespace gfx {

const uint8_t PALETTE[16][3] = {
    {0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},  {170, 0, 0},    {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
    {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
};

bool active() { return st.active; }
const Canvas& canvas() { return st.canvas; }

void simulate_detection(int driver, int mode, int result) { st.detection = {driver, mode, result}; }
void reset_detection() { st.detection = {}; }
void simulate_register_failure(bool fail) { st.register_fails = fail; }

}  // namespace gfx
