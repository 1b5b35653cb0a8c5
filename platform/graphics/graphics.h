// A BGI-style graphics interface that records a drawing and rasterizes it into
// an in-memory canvas (640 x 480 in the VGA mode that detection reports). The
// drawing is what a presenter shows while the graphics screen is active; its
// canvas is what the PNG writer saves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Driver numbers that detection reports.
enum graphics_drivers {
  DETECT = 0,
  CGA = 1,
  MCGA = 2,
  EGA = 3,
  EGA64 = 4,
  EGAMONO = 5,
  IBM8514 = 6,
  HERCMONO = 7,
  ATT400 = 8,
  VGA = 9,
  PC3270 = 10
};
enum graphics_modes { VGALO = 0, VGAMED = 1, VGAHI = 2 };
enum graphics_errors {
  grOk = 0,
  grNoInitGraph = -1,
  grNotDetected = -2,
  grFileNotFound = -3,
  grInvalidDriver = -4,
  grNoLoadMem = -5,
  grInvalidMode = -10,
  grError = -11
};
enum line_styles { SOLID_LINE = 0, DOTTED_LINE = 1, CENTER_LINE = 2, DASHED_LINE = 3, USERBIT_LINE = 4 };
enum line_widths { NORM_WIDTH = 1, THICK_WIDTH = 3 };

// The driver images linked into the program.
extern const unsigned char EGAVGA_driver[];
extern const unsigned char CGA_driver[];

int registerbgidriver(const void* driver);
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver);
int graphresult();
const char* grapherrormsg(int errorcode);
void closegraph();

void setlinestyle(int linestyle, unsigned upattern, int thickness);
void line(int x1, int y1, int x2, int y2);
void outtextxy(int x, int y, const char* textstring);
void drawpoly(int numpoints, const int* polypoints);
void fillpoly(int numpoints, const int* polypoints);
void circle(int x, int y, int radius);
void fillellipse(int x, int y, int xradius, int yradius);

namespace graphics {

// The drawing as it was made: every primitive in screen coordinates (held to
// 16 bits), in the order of the calls, with the line pattern and colour in
// force. Coordinates are doubles: the calls above give whole pixels, their
// double forms below fractions. Renderers draw it: the exact raster below
// (the canvas), which rounds each position once to its pixel, and the vector
// renderer at other sizes and as documents, which keep the fractions.
enum class Shape : uint8_t {
  Line,      // points: the two ends
  Polyline,  // drawpoly: open, one line per pair of neighbours
  Polygon,   // fillpoly: filled, then outlined and closed
  Circle,    // points: centre, then radius twice
  Ellipse,   // fillellipse, filled: centre, then the two radii
  Text,      // points: top-left corner of the first 8 x 8 cell
};

struct Primitive {
  Shape shape;
  uint8_t colour;
  uint8_t pen;       // the plotter pen of what it belongs to; 0: the plot's own (frame, texts)
  bool thick;        // three pixels across
  uint16_t pattern;  // line pattern, most significant bit first
  bool clipped;      // drawn only inside the drawing's clip rectangle
  uint32_t first;    // index of the first coordinate in Drawing::coords
  uint32_t count;    // number of points (x, y pairs)
  std::string text;
};

// What outtextxy wrote, at the pixel its position rounds to.
struct Text {
  int x, y;
  std::string text;
};

// A rectangle of whole pixels, both edges included.
struct Clip {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool holds(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }
};

struct Drawing {
  int width = 0, height = 0;  // the screen's resolution
  std::vector<Primitive> items;
  std::vector<double> coords;  // x, y, x, y, ...
  Clip clip;                   // where the clipped primitives show
  const double* points(const Primitive& p) const { return coords.data() + p.first; }
  std::vector<Text> texts() const;
};

struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // colour index per pixel, row-major; 0 is black
  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A picture in true colour: 0xRRGGBB per pixel, row-major.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// The 16 standard colours as RGB, by colour index (0 black, 15 white).
extern const uint8_t PALETTE[16][3];

// The drawing calls at fractional positions, recorded as they are given (held
// to 16 bits); in whole numbers they draw what the calls above draw.
void line(double x1, double y1, double x2, double y2);
void drawpoly(int numpoints, const double* polypoints);
void fillpoly(int numpoints, const double* polypoints);
void outtextxy(double x, double y, const char* textstring);
void circle(double x, double y, double radius);
void fillellipse(double x, double y, double xradius, double yradius);

// The pixel of a position: the nearest, halves upwards.
int pixel(double v);

// The pen that the next primitives are recorded with (0 to 255, 0 at
// initgraph). Only documents in the print style show it; the screen draws
// every pen in the drawing colour.
void set_pen(int pen);

// The primitives recorded from now on show only inside the rectangle
// (left, top)-(right, bottom), both edges included: the plot's data stops at
// its frame. One rectangle serves a drawing; clip_off ends the clipping.
void clip_to(int left, int top, int right, int bottom);
void clip_off();

// True between a successful initgraph and closegraph.
bool active();
// The drawing since the last initgraph, and its exact raster.
const Drawing& drawing();
const Canvas& canvas();
// The exact raster of a drawing: the pixel rules of this library at the
// drawing's resolution.
Canvas rasterize(const Drawing& drawing);

// Test switch: what the next initgraph detects. result < 0 makes it fail with
// that code. reset_detection() goes back to VGA 640 x 480.
void simulate_detection(int driver, int mode, int result = grOk);
void reset_detection();
// Test switch: make registerbgidriver fail for every driver.
void simulate_register_failure(bool fail);

}  // namespace graphics
