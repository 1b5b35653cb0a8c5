// The BGI-style graphics library: driver registration, adapter detection (a
// fake that tests can steer), line styles and the rasterizer that draws lines,
// polygons, circles, ellipses and 8 x 8 text into the canvas.
//
// Rules of this library, where the callers leave them open:
// - Drawing colour and fill colour are 15 (white) on a black canvas; the fill
//   is solid. Nothing changes them.
// - Coordinates are 16-bit: every coordinate and radius is first clamped to
//   -32767..32767 (clamp16), so the arithmetic below never overflows. Pixels
//   outside the canvas are dropped one by one in plot(), and so are those of
//   a clipped primitive outside the drawing's clip rectangle; nothing else
//   clips, so a character half off the canvas shows its visible half.
// - Line styles: solid 0xFFFF, dotted 0xCCCC, center 0xFF18, dashed 0xF8F8,
//   user the given 16-bit pattern. Bit 15 is the first pixel of every line()
//   and the pattern advances one bit per pixel along the line (also over
//   pixels that fall outside the canvas, so clipping does not shift dashes).
//   Along drawpoly() and a polygon's outline the pattern runs on from one
//   line to the next, by length: a bit is the outline's length over its
//   pixel steps, and a pixel takes the bit nearest its distance along the
//   outline from the first point. So a document's dashed path, whose dashes
//   have one length, lights the same pixels; a single line is its steps.
//   Thickness 3 or more draws three pixels across the line; less draws one.
//   An unknown style is refused with grError and the style stays.
// - circle() is drawn solid whatever the line style; fillellipse() fills the
//   ellipse and its border in colour 15. Negative radii draw nothing.
// - Texts are UTF-8 (bytes that are not UTF-8 stand for themselves, as Latin-1),
//   one 8 x 8 cell a character: its glyph where the font has one, else a box.
// - Calls made while graphics is not active draw nothing and set the result
//   to grNoInitGraph. graphresult() returns the last result and resets it to
//   grOk.
// - Detection reports VGA 640 x 480 unless a test switch says otherwise; a
//   switched pair that has no resolution of its own gets 640 x 480.
#include "platform/graphics/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/graphics/characters.h"
#include "platform/graphics/font8x8.h"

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
  graphics::Drawing drawing;
  graphics::Canvas canvas;  // the exact raster of the drawing, kept up to date
  bool active = false;
  int result = grOk;
  uint16_t pattern = 0xFFFF;
  bool thick = false;
  uint8_t pen = 0;
  bool clipped = false;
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
    default: break;
  }
  return {0, 0};
}

// Held to 16 bits; what is no number (NaN) is 0.
double clamp16(double v) { return v == v ? std::clamp(v, -1.0 * COORD_MAX, 1.0 * COORD_MAX) : 0.0; }

// The exact raster: draws one primitive into a canvas of the drawing's size.
class Raster {
 public:
  Raster(graphics::Canvas& canvas, const graphics::Primitive& p, const graphics::Clip& clip)
      : c_(canvas), p_(p), clip_(clip) {}

  // Each position rounded once to its pixel.
  void draw(const double* at) {
    std::vector<int> rounded(2 * static_cast<size_t>(p_.count));
    for (size_t i = 0; i < rounded.size(); ++i) rounded[i] = graphics::pixel(at[i]);
    const int* pts = rounded.data();
    switch (p_.shape) {
      case graphics::Shape::Line: line(pts[0], pts[1], pts[2], pts[3]); break;
      case graphics::Shape::Polyline: polyline(pts, false); break;
      case graphics::Shape::Polygon:
        fill_polygon(pts);
        polyline(pts, true);
        break;
      case graphics::Shape::Circle: circle(pts[0], pts[1], pts[2]); break;
      case graphics::Shape::Ellipse: fill_ellipse(pts[0], pts[1], pts[2], pts[3]); break;
      case graphics::Shape::Text: text(pts[0], pts[1]); break;
    }
  }

 private:
  graphics::Canvas& c_;
  const graphics::Primitive& p_;
  const graphics::Clip& clip_;

  // The one place that decides whether a pixel is on the canvas.
  void plot(int x, int y) {
    if (x < 0 || y < 0 || x >= c_.width || y >= c_.height) return;
    if (p_.clipped && !clip_.holds(x, y)) return;
    c_.pixels[static_cast<size_t>(y) * static_cast<size_t>(c_.width) + static_cast<size_t>(x)] = p_.colour;
  }

  void span(int y, int x0, int x1) {
    if (y < 0 || y >= c_.height) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, c_.width - 1);
    for (int x = x0; x <= x1; ++x) plot(x, y);
  }

  // A line is walked from its end with the smaller major coordinate: pixel i
  // is (a0 + i, b0 + sb * round(i * |db| / da)), ties rounded away from that
  // end, which are the pixels Bresenham's algorithm chooses. So a line covers
  // the same pixels in either direction and mirrored shapes stay symmetric;
  // the pattern still starts at the first point the caller gave. Only the
  // steps whose major coordinate lies on the canvas are visited. All values
  // fit in 64 bits since the coordinates are clamped to 16 bits.
  // Step i from the first point (x1, y1) takes bit round(from + per * i) of
  // the pattern.
  void line(int x1, int y1, int x2, int y2, double from = 0, double per = 1) {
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
    const int limit = (xmajor ? c_.width : c_.height) - 1;
    const long long first = std::max(0LL, -1LL * a0), last = std::min(n, 1LL * limit - a0);
    for (long long i = first; i <= last; ++i) {
      const long long step = reversed ? n - i : i;
      const long long bit = per == 1 && from == 0 ? step : std::llround(from + per * static_cast<double>(step));
      if (!((p_.pattern >> (15 - (bit & 15))) & 1U)) continue;
      const long long off = n == 0 ? 0 : (2 * i * m + n) / (2 * n);
      const int a = a0 + static_cast<int>(i);
      const int b = b0 + sb * static_cast<int>(off);
      for (int w = p_.thick ? -1 : 0; w <= (p_.thick ? 1 : 0); ++w) {
        if (xmajor)
          plot(a, b + w);
        else
          plot(b + w, a);
      }
    }
  }

  void polyline(const int* pts, bool close) {
    const uint32_t n = p_.count;
    std::vector<int> v(pts, pts + 2 * n);
    if (close && (v[0] != v[v.size() - 2] || v[1] != v.back())) v.insert(v.end(), {v[0], v[1]});
    // The length of each line, its steps, and of the whole.
    std::vector<double> length;
    long long steps = 0;
    double total = 0;
    for (size_t i = 2; i < v.size(); i += 2) {
      const int dx = v[i] - v[i - 2], dy = v[i + 1] - v[i - 1];
      steps += std::max(std::abs(dx), std::abs(dy));
      length.push_back(std::hypot(dx, dy));
      total += length.back();
    }
    const double bit = steps == 0 ? 1 : total / static_cast<double>(steps);
    double along = 0;
    for (size_t i = 2; i < v.size(); i += 2) {
      const int k = std::max(std::abs(v[i] - v[i - 2]), std::abs(v[i + 1] - v[i - 1]));
      const double len = length[i / 2 - 1];
      line(v[i - 2], v[i - 1], v[i], v[i + 1], along / bit, k == 0 ? 0 : len / k / bit);
      along += len;
    }
  }

  // Even-odd scanline fill sampling pixel centres; an edge covers the rows
  // from its upper end up to, not including, its lower end, so shared
  // vertices count once.
  void fill_polygon(const int* pts) {
    const size_t n = p_.count;
    int top = pts[1], bottom = pts[1];
    for (size_t i = 0; i < n; ++i) {
      top = std::min(top, pts[2 * i + 1]);
      bottom = std::max(bottom, pts[2 * i + 1]);
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, c_.height - 1);
    std::vector<double> cuts;
    for (int y = top; y <= bottom; ++y) {
      cuts.clear();
      for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const int xi = pts[2 * i], yi = pts[2 * i + 1], xj = pts[2 * j], yj = pts[2 * j + 1];
        if (y < std::min(yi, yj) || y >= std::max(yi, yj)) continue;
        cuts.push_back(xi + static_cast<double>(y - yi) * (xj - xi) / (yj - yi));
      }
      std::sort(cuts.begin(), cuts.end());
      for (size_t k = 0; k + 1 < cuts.size(); k += 2) {
        const double from = std::max(cuts[k], -1.0), to = std::min(cuts[k + 1], 1.0 * c_.width);
        span(y, static_cast<int>(std::ceil(from)), static_cast<int>(std::floor(to)));
      }
    }
  }

  // Midpoint circle: the eight-way symmetric ring of pixels nearest radius r.
  void circle(int cx, int cy, int r) {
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
  void fill_ellipse(int cx, int cy, long long rx, long long ry) {
    const long long bound = rx * rx * ry * ry + rx * ry * (rx + ry) / 2;
    const int dy_from = std::max(-static_cast<int>(ry), -cy);
    const int dy_to = std::min(static_cast<int>(ry), c_.height - 1 - cy);
    for (int dy = dy_from; dy <= dy_to; ++dy) {
      const long long rest = bound - 1LL * dy * dy * rx * rx;
      long long w =
          ry == 0 ? rx : static_cast<long long>(std::sqrt(static_cast<double>(rest) / static_cast<double>(ry * ry)));
      while (w > 0 && w * w * ry * ry >= rest) --w;
      while ((w + 1) * (w + 1) * ry * ry < rest && w < rx) ++w;
      w = std::min(w, rx);
      span(cy + dy, cx - static_cast<int>(w), cx + static_cast<int>(w));
    }
  }

  // One 8 x 8 cell per character of the UTF-8 text: an accent that follows
  // a letter and composes with it shares the letter's cell.
  void text(int cx, int cy) {
    static const uint8_t* const box = graphics::font8x8::glyph(0);
    const std::vector<char32_t> cells =
        graphics::characters(p_.text, [](char32_t c) { return graphics::font8x8::glyph(c) != box; });
    for (size_t i = 0; i < cells.size() && cx < c_.width; ++i, cx += 8) {
      const uint8_t* rows = graphics::font8x8::glyph(cells[i]);
      for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 8; ++k)
          if ((rows[r] >> (7 - k)) & 1U) plot(cx + k, cy + r);
    }
  }
};

bool may_draw() {
  if (!st.active) st.result = grNoInitGraph;
  return st.active;
}

// Records a primitive of the given points (held to 16 bits) in the current
// style and draws it into the canvas at once.
void record(graphics::Shape shape, int numpoints, const double* pts, std::string text = {}) {
  graphics::Drawing& d = st.drawing;
  const auto first = static_cast<uint32_t>(d.coords.size());
  for (int i = 0; i < 2 * numpoints; ++i) d.coords.push_back(clamp16(pts[i]));
  d.items.push_back({shape, COLOUR, st.pen, st.thick, st.pattern, st.clipped, first, static_cast<uint32_t>(numpoints),
                     std::move(text)});
  Raster(st.canvas, d.items.back(), d.clip).draw(d.points(d.items.back()));
}

void record(graphics::Shape shape, std::initializer_list<double> pts, std::string text = {}) {
  record(shape, static_cast<int>(pts.size() / 2), pts.begin(), std::move(text));
}

void record(graphics::Shape shape, int numpoints, const int* pts) {
  std::vector<double> v(pts, pts + 2 * numpoints);
  record(shape, numpoints, v.data());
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
  st.drawing = {size.width, size.height, {}, {}, {}};
  st.canvas.width = size.width;
  st.canvas.height = size.height;
  st.canvas.pixels.assign(static_cast<size_t>(size.width) * static_cast<size_t>(size.height), 0);
  st.pattern = 0xFFFF;
  st.thick = false;
  st.pen = 0;
  st.clipped = false;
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
  st.pattern = static_cast<uint16_t>(linestyle == USERBIT_LINE ? upattern : patterns[linestyle]);
  st.thick = thickness >= THICK_WIDTH;
}

void line(int x1, int y1, int x2, int y2) { graphics::line(x1, y1, x2, y2); }

void outtextxy(int x, int y, const char* textstring) { graphics::outtextxy(x, y, textstring); }

void drawpoly(int numpoints, const int* polypoints) {
  if (!may_draw() || numpoints < 1 || polypoints == nullptr) return;
  record(graphics::Shape::Polyline, numpoints, polypoints);
}

void fillpoly(int numpoints, const int* polypoints) {
  if (!may_draw() || numpoints < 1 || polypoints == nullptr) return;
  record(graphics::Shape::Polygon, numpoints, polypoints);
}

void circle(int x, int y, int radius) { graphics::circle(x, y, radius); }

void fillellipse(int x, int y, int xradius, int yradius) { graphics::fillellipse(x, y, xradius, yradius); }

namespace graphics {

void line(double x1, double y1, double x2, double y2) {
  if (!may_draw()) return;
  record(Shape::Line, {x1, y1, x2, y2});
}

void drawpoly(int numpoints, const double* polypoints) {
  if (!may_draw() || numpoints < 1 || polypoints == nullptr) return;
  record(Shape::Polyline, numpoints, polypoints);
}

void fillpoly(int numpoints, const double* polypoints) {
  if (!may_draw() || numpoints < 1 || polypoints == nullptr) return;
  record(Shape::Polygon, numpoints, polypoints);
}

void outtextxy(double x, double y, const char* textstring) {
  if (!may_draw() || textstring == nullptr) return;
  record(Shape::Text, {x, y}, textstring);
}

void circle(double x, double y, double radius) {
  if (!may_draw() || !(radius >= 0)) return;
  record(Shape::Circle, {x, y, radius, radius});
}

void fillellipse(double x, double y, double xradius, double yradius) {
  if (!may_draw() || !(xradius >= 0) || !(yradius >= 0)) return;
  record(Shape::Ellipse, {x, y, xradius, yradius});
}

int pixel(double v) { return static_cast<int>(std::floor(clamp16(v) + 0.5)); }

const uint8_t PALETTE[16][3] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

std::vector<Text> Drawing::texts() const {
  std::vector<Text> out;
  for (const Primitive& p : items)
    if (p.shape == Shape::Text) out.push_back({pixel(points(p)[0]), pixel(points(p)[1]), p.text});
  return out;
}

void set_pen(int pen) { st.pen = static_cast<uint8_t>(std::clamp(pen, 0, 255)); }

void clip_to(int left, int top, int right, int bottom) {
  st.drawing.clip = {left, top, right, bottom};
  st.clipped = true;
}

void clip_off() { st.clipped = false; }

bool active() { return st.active; }
const Drawing& drawing() { return st.drawing; }
const Canvas& canvas() { return st.canvas; }

Canvas rasterize(const Drawing& drawing) {
  Canvas c{drawing.width, drawing.height, {}};
  c.pixels.assign(static_cast<size_t>(std::max(c.width, 0)) * static_cast<size_t>(std::max(c.height, 0)), 0);
  for (const Primitive& p : drawing.items) Raster(c, p, drawing.clip).draw(drawing.points(p));
  return c;
}

void simulate_detection(int driver, int mode, int result) { st.detection = {driver, mode, result}; }
void reset_detection() { st.detection = {}; }
void simulate_register_failure(bool fail) { st.register_fails = fail; }

}  // namespace graphics
