// The plot as an HP-GL file: frame, ticks and numbers, axis labels, title,
// every data set with points, and the legend, for a pen plotter.
#include "src/hpgl/hpgl.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/format.h"
#include "platform/base/utf8.h"
#include "platform/console/console.h"
#include "src/files/textfile.h"
#include "src/frame/frame.h"
#include "src/frame/input.h"
#include "src/plot/axis.h"
#include "src/plot/axislabels.h"
#include "src/plot/legend.h"
#include "src/plot/logscale.h"
#include "src/plot/plotfile.h"
#include "src/plot/screenplot.h"
#include "src/workspace.h"

namespace {

const char escap = 3;  // label terminator (ETX)

// The plot file as it is made, its lines ended by CR LF as the commands here
// write them. The points, most of the file, are appended without printf.
struct Output {
  std::string text;
  bool failed = false;  // a command could not be formatted

  void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

void Output::printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string command;
  if (!base::vformat(command, format, args)) failed = true;
  va_end(args);
  text += command;
}

// A limit or a length in user units, as the commands take it.
std::string units(double value) { return base::integral_text(value); }

// P1 and P2, the lower left and upper right corner of the frame, in plotter units.
constexpr int P1X = 1700, P1Y = 1900, P2X = 8900, P2Y = 6600;

// The largest number HP-GL/2 takes as a parameter, 2^30 - 1.
constexpr double LARGEST = 1073741823;

// True when an axis can be written in its data units: linear, limits that
// SC takes (plain decimals, no exponent, within the parameters' range), and
// a plotter unit along it no less than the millionth that the coordinates'
// six decimals resolve.
bool in_data_units(const axis::Axis& a) {
  const auto plain = [](double v) {
    return std::fabs(v) <= LARGEST && units(v).find_first_of("eE") == std::string::npos;
  };
  return a.scale == axis::Scale::Linear && plain(a.lo) && plain(a.hi) &&
         std::fabs(a.hi - a.lo) >= std::fabs(a.to - a.from) * 1e-6;
}

// The axes of the workspace on P1 and P2, and the user units of the file:
// data units where both axes can be written in them (the scale of SC is the
// limits), or where one cannot be mapped; else, on a log axis or for limits
// too small or too large for them, the plotter units the mapping gives, SC
// covering the page one unit to one.
struct Units {
  axis::Axis ax = xaxis_of(P1X, P2X), ay = yaxis_of(P1Y, P2Y);
  bool mapped = ax.usable() && ay.usable() && (!in_data_units(ax) || !in_data_units(ay));
  double x(double v) const { return mapped ? ax.at(v) : v; }
  double y(double v) const { return mapped ? ay.at(v) : v; }
  double xlo() const { return x(ax.lo); }
  double xhi() const { return x(ax.hi); }
  double ylo() const { return y(ay.lo); }
  double yhi() const { return y(ay.hi); }
};

// Everything one data-set block needs besides the data set itself.
struct Plot {
  Output& out;
  const Units& u;
  std::string scaling;  // the command that switches user units back on
  double horiz, vert;   // legend anchor, in user units
  int mv;               // legend entries written so far
};

void frame(Output& out, const Units& u) {
  out.printf("in;sp1;ps4;ip%d,%d,%d,%d;", P1X, P1Y, P2X, P2Y);
  const std::string x0 = units(u.xlo()), x1 = units(u.xhi()), y0 = units(u.ylo()), y1 = units(u.yhi());
  out.printf("\r\nsc %s, %s, %s, %s;", x0.c_str(), x1.c_str(), y0.c_str(), y1.c_str());
  out.printf("\r\npu %s, %s;", x0.c_str(), y0.c_str());
  out.printf("\r\npd %s, %s, %s, %s, %s, %s, %s, %s;", x1.c_str(), y0.c_str(), x1.c_str(), y1.c_str(), x0.c_str(),
             y1.c_str(), x0.c_str(), y0.c_str());
  out.printf("\r\npu;");
  out.printf("\r\nsi.2,.3; tl .5,0;");
}

// The ticks of an axis and their numbers: on a time axis the screen's
// dates and times of at most width characters; else the values, or on a log
// axis the decades (without the screen's sign column).
void ticknumbers(const axis::Axis& a, double interval, bool time, size_t width, std::vector<double>& at,
                 std::vector<std::string>& labels) {
  if (axis_ticks(a, interval, time, width, at, labels)) return;
  if (a.scale != axis::Scale::Log) {
    labels = plotterlabels(at);
    return;
  }
  for (std::string& label : labels) label.erase(0, 1);
}

// Ticks along the bottom edge, each numbered below, at the multiples of the
// interval from xmin to xmax, both included, or at the decades of a log
// axis with half as long ones between them where it ticks every decade.
void xticks(Output& out, const Units& u) {
  std::vector<double> at;
  std::vector<std::string> labels;
  ticknumbers(u.ax, ws.xint, ws.xtime, 10, at, labels);
  // Where each number's characters lie, in plotter units: from one or two
  // cells (a minus sign) left of its tick, a cell of 1.5 times the width
  // of SI a character, with a blank cell after it. A number that would lie
  // over its neighbour is left out, by the screen's rule. Equal limits have
  // one tick, and no page positions.
  constexpr double CHARACTER = 1.5 * 0.2 * 400;  // SI .2 cm; 400 plotter units a centimetre
  std::vector<double> left, right;
  for (size_t k = 0; k < at.size(); ++k) {
    left.push_back((u.ax.usable() ? u.ax.at(at[k]) : P1X) - (at[k] >= 0 ? 1 : 2) * CHARACTER);
    right.push_back(left.back() + static_cast<double>(labels[k].size() + 1) * CHARACTER);
  }
  const std::vector<bool> shown = spaced(left, right);
  for (size_t k = 0; k < at.size(); ++k) {
    out.printf("\r\npa %f, %s; xt;", u.x(at[k]), units(u.ylo()).c_str());
    if (!shown[k]) continue;
    if (at[k] >= 0)
      out.printf("\r\ncp-1,-1; lb%s%c", labels[k].c_str(), escap);
    else
      out.printf("\r\ncp-2,-1;lb%s%c", labels[k].c_str(), escap);
  }
  if (u.ax.scale != axis::Scale::Log || axis::decade_step(u.ax.lo, u.ax.hi) != 1) return;
  out.printf("\r\ntl .25,0;");
  for (double v : logscale::minorticks(u.ax.lo, u.ax.hi))
    out.printf("\r\npa %f, %s; xt;", u.x(v), units(u.ylo()).c_str());
  out.printf("\r\ntl .5,0;");
}

// Ticks on the left edge, numbered to their left, and on the right edge,
// drawn with the opposite tick length so that they point into the frame;
// on a log axis half as long ones between the decades, where it ticks
// every decade.
void yticks(Output& out, const Units& u) {
  std::vector<double> at;
  std::vector<std::string> labels;
  ticknumbers(u.ay, ws.yint, ws.ytime, 7, at, labels);
  const std::string left = units(u.xlo()), right = units(u.xhi());
  for (size_t k = 0; k < at.size(); ++k) {
    out.printf("\r\npa%s,%f;yt;", left.c_str(), u.y(at[k]));
    out.printf("\r\ncp-6,-.25;lb%s%c", labels[k].c_str(), escap);
    out.printf("\r\ntl-.5,0;pa%s,%f;yt;tl.5,0;", right.c_str(), u.y(at[k]));
  }
  if (u.ay.scale != axis::Scale::Log || axis::decade_step(u.ay.lo, u.ay.hi) != 1) return;
  for (double v : logscale::minorticks(u.ay.lo, u.ay.hi)) {
    out.printf("\r\ntl.25,0;pa%s,%f;yt;", left.c_str(), u.y(v));
    out.printf("\r\ntl-.25,0;pa%s,%f;yt;", right.c_str(), u.y(v));
  }
  out.printf("\r\ntl.5,0;");
}

// The upper half of HP Roman-8, the 8-bit set of HP-GL/2 plotters (symbol
// set 277, their default): the character of each byte from 0xA0 on; 0 where
// the set has none.
constexpr char16_t ROMAN8[96] = {
    0x00A0, 0x00C0, 0x00C2, 0x00C8, 0x00CA, 0x00CB, 0x00CE, 0x00CF, 0x00B4, 0x02CB, 0x02C6, 0x00A8, 0x02DC, 0x00D9,
    0x00DB, 0x20A4, 0x00AF, 0x00DD, 0x00FD, 0x00B0, 0x00C7, 0x00E7, 0x00D1, 0x00F1, 0x00A1, 0x00BF, 0x00A4, 0x00A3,
    0x00A5, 0x00A7, 0x0192, 0x00A2, 0x00E2, 0x00EA, 0x00F4, 0x00FB, 0x00E1, 0x00E9, 0x00F3, 0x00FA, 0x00E0, 0x00E8,
    0x00F2, 0x00F9, 0x00E4, 0x00EB, 0x00F6, 0x00FC, 0x00C5, 0x00EE, 0x00D8, 0x00C6, 0x00E5, 0x00ED, 0x00F8, 0x00E6,
    0x00C4, 0x00EC, 0x00D6, 0x00DC, 0x00C9, 0x00EF, 0x00DF, 0x00D4, 0x00C1, 0x00C3, 0x00E3, 0x00D0, 0x00F0, 0x00CD,
    0x00CC, 0x00D3, 0x00D2, 0x00D5, 0x00F5, 0x0160, 0x0161, 0x00DA, 0x0178, 0x00FF, 0x00DE, 0x00FE, 0x00B7, 0x00B5,
    0x00B6, 0x00BE, 0x2014, 0x00BC, 0x00BD, 0x00AA, 0x00BA, 0x00AB, 0x25A0, 0x00BB, 0x00B1, 0};

// A character as one byte of a label: ASCII as it is, control characters as
// a blank (so that none ends the label early, ETX, or acts on the plotter),
// the rest as its Roman-8 byte, or "?" where the set has no such character.
char roman8(char32_t cp) {
  if (base::utf8::control(cp)) return ' ';
  if (cp < 128) return static_cast<char>(cp);
  for (size_t i = 0; i < std::size(ROMAN8); ++i)
    if (ROMAN8[i] == cp) return static_cast<char>(0xA0 + i);
  return '?';
}

// A text (UTF-8) as a label holds it, one byte a character; a letter and the
// accent that follows it become the accented letter where the set has it.
std::string label(const char* text) {
  std::string out;
  const std::string_view in = text;
  char32_t pending = 0;
  for (size_t i = 0; i < in.size();) {
    char32_t cp = 0;
    i += base::utf8::decode(in, i, cp);
    if (const char32_t both = pending ? base::utf8::compose(pending, cp) : 0; both && roman8(both) != '?') {
      out.back() = roman8(both);
      pending = 0;
      continue;
    }
    out += roman8(cp);
    pending = cp;
  }
  return out;
}

// Half the characters the plotter draws of a label, by which it is centred.
int halflength(const std::string& label) { return static_cast<int>(label.size() / 2); }

// The middle of the x axis, truncated toward zero.
std::string centre(const Units& u) { return units(std::trunc((u.xlo() + u.xhi()) / 2.0)); }

// The x-axis label, centred under the axis.
void xaxislabel(Output& out, const Units& u) {
  out.printf("\r\npa %s,%s;", centre(u).c_str(), units(u.ylo()).c_str());
  const std::string text = label(ws.xlabel);
  out.printf("\r\ncp,-%d,-2.5;", halflength(text));
  out.printf("\r\nlb%s%c", text.c_str(), escap);
  out.printf("\r\npa%s,%s;", units(u.xlo()).c_str(), units(u.ylo()).c_str());
}

// The y-axis label above the upper left corner, shifted left by at most 8.
void yaxislabel(Output& out, const Units& u) {
  const std::string text = label(ws.ylabel);
  int llong = halflength(text);
  if (llong > 8) llong = 8;
  out.printf("\r\npa%s,%s;", units(u.xlo()).c_str(), units(u.yhi()).c_str());
  out.printf("\r\ncp-%d,1;", llong);
  out.printf("\r\nlb%s%c", text.c_str(), escap);
}

// The title, centred below the x-axis label.
void title(Output& out, const Units& u) {
  out.printf("\r\npa%s,%s;", centre(u).c_str(), units(u.ylo()).c_str());
  const std::string text = label(ws.title);
  out.printf("\r\ncp,-%d,-4;", halflength(text));
  out.printf("\r\nlb%s%c", text.c_str(), escap);
}

// The legend's anchor, by the rule the screen plot follows.
void anchor(Plot& plot) {
  const legend::Point a = legend::anchor(plot.u.ax, plot.u.ay, ws.legpos[0], ws.legpos[1]);
  plot.horiz = plot.u.x(a.x);
  plot.vert = plot.u.y(a.y);
}

const char* symbolcommand(char letter) {
  switch (letter) {
    case 's': return "ew 40,45,360,90;";
    case 't': return "ew 40,90,360,120;";
    case 'd': return "ew 40,0,360,90;";
    case 'p': return "ew 40,18,360,72;";
    case 'c': return "ew 40,0,360,5;";
    case 'q': return "pt.3; ft1; wg 40,45,360,90;";
    case 'r': return "pt.3; ft1; wg 40,90,360,120;";
    case 'i': return "pt.3; ft1; wg 40,0,360,90;";
    case 'e': return "pt.3; ft1; wg 40,18,360,72;";
    case 'l': return "pt.3; ft1; wg 40,0,360,5;";
    default: return "ew40,45,360,90;";
  }
}

// Moves the pen to the next legend entry, one character line below the last.
void legendentry(Plot& plot) {
  plot.out.printf("\r\npu;pa%f,%f;", plot.horiz, plot.vert);
  plot.out.printf("\r\ncp0,-%d;", plot.mv);
  ++plot.mv;
}

// A coordinate as "%f" writes it in the "C" locale, six decimals, without
// the cost of printf: the points are most of the file. 330 characters hold
// the longest, a double's largest value with its sign and decimals.
void fixed(std::string& out, double value) {
  char text[330];
  const std::to_chars_result done = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
  out.append(text, done.ptr);
}

// The points of the working data set: the first after the command first,
// every later one after later, each followed by what after(text) appends. A
// point that is not a finite number is skipped and the next one is reached
// with the pen up, so that, as in the preview, no line leads to or from it.
// The plotter draws them only inside the frame: its input window is P1-P2
// while they are written, set in plotter units as both HP-GL and HP-GL/2
// read it with user units off.
template <typename After>
void points(Plot& plot, int d, const char* first, const char* later, After after) {
  plot.out.printf("\r\nsc;iw%d,%d,%d,%d;\r\n%s", P1X, P1Y, P2X, P2Y, plot.scaling.c_str());
  std::string& text = plot.out.text;
  bool started = false, gap = false;
  for (int i = 1; i <= ws.nxy(d); ++i) {
    // At or below 0 on a log axis a coordinate has no place either.
    const double x = plot.u.x(ws.x(i, d)), y = plot.u.y(ws.y(i, d));
    if (!std::isfinite(x) || !std::isfinite(y)) {
      gap = true;
      continue;
    }
    text += !started ? first : gap ? "\r\npu" : later;
    fixed(text, x);
    text += ',';
    fixed(text, y);
    text += ';';
    started = true;
    gap = false;
    after(text);
  }
  text += "\r\niw;";
}

void nothing(std::string&) {}

// The plot character as the symbol-mode command takes it: a printable ASCII
// character other than the terminator ";", else a blank, so that no byte of
// the file acts on the plotter otherwise than as the symbol.
char smsymbol(char c) { return c > ' ' && c < 127 && c != ';' ? c : ' '; }

// Modes 1 and 2 (and below): the plot character at every point.
void characters(Plot& plot, int d, bool labelled) {
  const char symbol = smsymbol(ws.ps[d]);
  plot.out.printf("\r\nsm%c;", symbol);
  points(plot, d, "\r\npa", ws.pf[d][3] == 1 ? "\r\npu" : "\r\npd", nothing);
  plot.out.printf("\r\nsm;");
  if (!labelled) return;
  legendentry(plot);
  plot.out.printf("\r\nsm%c;", symbol);
  plot.out.printf("\r\ncp 0.6,-.25;");
}

// A symbol at the pen position, drawn in plotter units.
void symbol(std::string& text, const Plot& plot, const char* plotsym) {
  text += "\r\nsc;\r\n";
  text += plotsym;
  text += "\r\n";
  text += plot.scaling;
}

// Modes 3 and 4: the symbol at every point.
void symbols(Plot& plot, int d, bool labelled) {
  const char* plotsym = symbolcommand(ws.ps[d]);
  points(plot, d, "\r\npu", ws.pf[d][3] == 3 ? "\r\npu" : "\r\npd",
         [&](std::string& text) { symbol(text, plot, plotsym); });
  if (!labelled) return;
  legendentry(plot);
  symbol(plot.out.text, plot, plotsym);
  plot.out.printf("\r\ncp.6,-.25;");
}

// Mode 5: the points joined by lines; the legend marker is a short line.
void line(Plot& plot, int d, bool labelled) {
  points(plot, d, "\r\npa", "\r\npd", nothing);
  if (!labelled) return;
  const std::string llen = units(std::trunc((plot.u.xhi() - plot.u.xlo()) / 25));
  legendentry(plot);
  plot.out.printf("\r\npu;pr-%s,0;", llen.c_str());
  plot.out.printf("\r\npd;pr%s,0;pu;pa;", llen.c_str());
  plot.out.printf("\r\ncp 0.6,-.25;");
}

// The block of data set d: pen, line type, points, legend entry.
void dataset(Plot& plot, int d) {
  int mode = ws.pf[d][3];
  bool labelled = ws.plbl[d][0] != '\0';
  plot.out.printf("\r\nsi.13,.2;");
  plot.out.printf("\r\nsp%d;", ws.pf[d][1]);
  // Line types 2 to 8 are the plotter's types 0 to 6; every other type is
  // drawn solid on the screen, and LT without a parameter is the solid line
  // (a negative type would be an adaptive dash pattern in HP-GL/2).
  const int type = ws.pf[d][2];
  if (type >= 2 && type <= 8)
    plot.out.printf("\r\nlt%d;", type - 2);
  else
    plot.out.printf("\r\nlt;");
  if (mode < 3)
    characters(plot, d, labelled);
  else if (mode <= 4)
    symbols(plot, d, labelled);
  else if (mode == 5)
    line(plot, d, labelled);
  if (labelled) plot.out.printf("\r\nlb %s%c;", label(ws.plbl[d]).c_str(), escap);
  plot.out.printf("\r\npu;sm;");
}

// Writes the plot; the console message of a failure, or nullptr.
const char* plotfile(const char* fname) {
  Output out;
  const Units u;
  const std::string scaling =
      "sc" + units(u.xlo()) + "," + units(u.xhi()) + "," + units(u.ylo()) + "," + units(u.yhi()) + ";";
  Plot plot{out, u, scaling, 0.0, 0.0, 0};
  frame(out, u);
  xticks(out, u);
  xaxislabel(out, u);
  yticks(out, u);
  yaxislabel(out, u);
  title(out, u);
  anchor(plot);
  for (int n = 0; n < 10; ++n)
    if (ws.nxy(n) >= 1) dataset(plot, n);
  out.printf("\r\npu;sp;");
  return out.failed ? WRITE_FAILED : savefile(fname, out.text);
}

}  // namespace

bool writehpgl(const char* fname) { return plotfile(fname) == nullptr; }

void plotterplot() {
  char name[NAME_LENG + 2];
  clearwindow();
  console::cprintf("\nplot file name?  ");
  if (!breadname(name, NAME_LENG)) return;  // Esc: nothing to say
  const std::optional<DocFormat> document = docformat(name);
  errno = 0;  // a failure that is no system call's has no reason to show
  if (const char* failure = document ? plotdocument(name, *document) : plotfile(name)) {
    const int why = errno;
    // Below the prompt, whose first letter the message's leading blank would
    // cover where the echoed Enter left the cursor; a file failure with the
    // system's reason on a line of its own.
    console::cprintf("\n%s", failure);
    if (why != 0 && (!std::strcmp(failure, OPEN_FAILED) || !std::strcmp(failure, WRITE_FAILED)))
      console::cprintf("\n%s", std::strerror(why));
    console::anykey();
  }
}
