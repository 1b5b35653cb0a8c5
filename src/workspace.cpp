/*
 * Keeps the program's working state cheap to copy and easy to compare. Copies of a workspace share
 * their point storage until edit() is called on one of them, which then gets a storage of its own.
 * Texts and file names are cleaned of control characters and cut to their fields on the way in.
 * The plot parameters are also reachable through a table that turns each into text, and the
 * comparisons walk that table instead of naming fields. same_data() joins those comparisons with
 * the one of the points, and the undo history relies on it to decide whether a change becomes a
 * step.
 */
#include "src/workspace.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/base/format.h"
#include "platform/base/printable.h"
#include "platform/base/utf8.h"

Workspace ws;

// Empty sets have a null pointer, so they are all answered with one static empty Points; the
// reference must not be used to tell two empty sets apart.
const Points& Workspace::points(int n) const {
  static const Points none;
  return pts_[n] ? *pts_[n] : none;
}

// A use count above 1 means another workspace, such as a copy in the undo history, points to the
// same storage, so it is duplicated before being handed out. Call this again after copying the
// workspace: a reference obtained earlier would then write into storage both share.
Points& Workspace::edit(int n) {
  if (!pts_[n])
    pts_[n] = std::make_shared<Points>();
  else if (pts_[n].use_count() > 1)
    pts_[n] = std::make_shared<Points>(*pts_[n]);
  return *pts_[n];
}

size_t text_end(std::string_view text) {
  return std::min(base::utf8::cut_cells(text, TEXT_CELLS), base::utf8::cut_bytes(text, TEXT_SIZE - 1));
}

void settext(char (&to)[TEXT_SIZE], std::string_view text) {
  std::string shown(text);
  // Bytes of 8-bit text (Latin-1, a DOS code page) stay: the screen shows a C1
  // byte as a replacement character and acts only on C0 and DEL.
  std::replace_if(
      shown.begin(), shown.end(), [](char c) { return (c >= 0 && c < 0x20) || c == 0x7f; }, '?');
  // Measured after the replacement, on the bytes that are really stored; each "?" takes the place
  // of one byte, so the length is unchanged.
  const size_t end = text_end(shown);
  std::memcpy(to, shown.data(), end);
  to[end] = '\0';
}

void setfilnam(const char* name, Workspace& w) {
  const char* slash = std::strrchr(name, '/');
  // Only shown: control characters as "?", so that a name cannot act on the terminal.
  const std::string shown = base::printable(slash && slash[1] ? slash + 1 : name);
  const size_t end = base::utf8::cut_bytes(shown, sizeof w.infilnam - 1);
  std::memcpy(w.infilnam, shown.data(), end);
  w.infilnam[end] = '\0';
  w.path = name;
}

// The fits' solution sx, the menus and choice are not touched here and keep what they held.
void initialize(Workspace& w) {
  w.xmin = w.ymin = 0;
  w.xmax = w.ymax = 100;
  w.xint = w.yint = 20.0;
  std::strcpy(w.title, "empty title");
  std::strcpy(w.xlabel, "xlabel");
  std::strcpy(w.ylabel, "ylabel");
  setfilnam("no file given", w);
  // setfilnam() has just stored its placeholder text as the path too, so the path must be emptied
  // after that call.
  w.path.clear();
  for (int n = 0; n < 10; ++n) {
    std::strcpy(w.plbl[n], "empty");
    w.clear(n);
    w.pf[n][1] = 1;
    w.pf[n][2] = 1;
    w.pf[n][3] = 4;
    w.ps[n] = "stdpqriecl"[n];
  }
  w.nds = 10;
  w.legpos[0] = 85.0;
  w.legpos[1] = 95.0;
  w.xtime = w.ytime = false;
  w.xscale = w.yscale = AxisScale::Linear;
}

AxisScale scale_of(std::string_view entry) {
  const size_t start = entry.find_first_not_of(' ');
  // Fewer than three characters after the blanks cannot spell "log", and the check keeps the
  // indexing of word in range. "  Logarithmic" starts at 2 and yields "Log", hence Log; " lo"
  // yields Linear.
  if (start == std::string_view::npos || entry.size() - start < 3) return AxisScale::Linear;
  const std::string_view word = entry.substr(start, 3);
  const bool log = std::tolower(static_cast<unsigned char>(word[0])) == 'l' &&
                   std::tolower(static_cast<unsigned char>(word[1])) == 'o' &&
                   std::tolower(static_cast<unsigned char>(word[2])) == 'g';
  return log ? AxisScale::Log : AxisScale::Linear;
}

const char* scale_name(AxisScale scale) { return scale == AxisScale::Log ? "log" : "linear"; }

namespace settings {
namespace {

using G = Group;

std::string number(double v) { return base::number_text(v); }

// What an axis's values are: numbers, or times shown as dates.
std::string values(bool time) { return time ? "time" : "numbers"; }
bool read_values(std::string_view text, bool& time) {
  if (text != "time" && text != "numbers") return false;
  time = text == "time";
  return true;
}

// A scale read back from the trailer: only the names it writes.
bool read_scale(AxisScale& to, std::string_view text) {
  // Checked first because scale_of() turns any unknown word into Linear and so could not report a
  // bad value.
  if (text != "log" && text != "linear") return false;
  to = scale_of(text);
  return true;
}

// Entries outside the trailer have a null read function, so test in_trailer or the pointer before
// calling it.
constexpr Setting SETTINGS[] = {
    {"title", G::Form, false, false, [](const Workspace& w, int) { return std::string(w.title); }, nullptr},
    {"xlabel", G::Form, false, false, [](const Workspace& w, int) { return std::string(w.xlabel); }, nullptr},
    {"ylabel", G::Form, false, false, [](const Workspace& w, int) { return std::string(w.ylabel); }, nullptr},
    {"xmin", G::Form, false, false, [](const Workspace& w, int) { return number(w.xmin); }, nullptr},
    {"xmax", G::Form, false, false, [](const Workspace& w, int) { return number(w.xmax); }, nullptr},
    {"xint", G::Form, false, false, [](const Workspace& w, int) { return number(w.xint); }, nullptr},
    {"ymin", G::Form, false, false, [](const Workspace& w, int) { return number(w.ymin); }, nullptr},
    {"ymax", G::Form, false, false, [](const Workspace& w, int) { return number(w.ymax); }, nullptr},
    {"yint", G::Form, false, false, [](const Workspace& w, int) { return number(w.yint); }, nullptr},
    {"legx", G::Form, false, false, [](const Workspace& w, int) { return number(w.legpos[0]); }, nullptr},
    {"legy", G::Form, false, false, [](const Workspace& w, int) { return number(w.legpos[1]); }, nullptr},
    {"label", G::Labels, true, false, [](const Workspace& w, int n) { return std::string(w.plbl[n]); }, nullptr},
    {"pen", G::Styles, true, false, [](const Workspace& w, int n) { return std::to_string(w.pf[n][1]); }, nullptr},
    {"line", G::Styles, true, false, [](const Workspace& w, int n) { return std::to_string(w.pf[n][2]); }, nullptr},
    {"mode", G::Styles, true, false, [](const Workspace& w, int n) { return std::to_string(w.pf[n][3]); }, nullptr},
    {"symbol", G::Styles, true, false, [](const Workspace& w, int n) { return std::string(1, w.ps[n]); }, nullptr},
    {"x-values", G::Form, false, true, [](const Workspace& w, int) { return values(w.xtime); },
     [](Workspace& w, int, std::string_view t) { return read_values(t, w.xtime); }},
    {"y-values", G::Form, false, true, [](const Workspace& w, int) { return values(w.ytime); },
     [](Workspace& w, int, std::string_view t) { return read_values(t, w.ytime); }},
    {"x-scale", G::Form, false, true, [](const Workspace& w, int) { return std::string(scale_name(w.xscale)); },
     [](Workspace& w, int, std::string_view t) { return read_scale(w.xscale, t); }},
    {"y-scale", G::Form, false, true, [](const Workspace& w, int) { return std::string(scale_name(w.yscale)); },
     [](Workspace& w, int, std::string_view t) { return read_scale(w.yscale, t); }},
};

// Whether setting s has the same value in a and b: for data set n, or for
// every data set when n is -1.
bool same_value(const Setting& s, const Workspace& a, const Workspace& b, int n) {
  if (!s.per_set) return s.text(a, 0) == s.text(b, 0);
  // With n = -1 the loop runs over 0 to 9; with n = 3 it visits 3 alone.
  for (int k = n < 0 ? 0 : n; k <= (n < 0 ? 9 : n); ++k)
    if (s.text(a, k) != s.text(b, k)) return false;
  return true;
}

}  // namespace

std::span<const Setting> all() { return SETTINGS; }

bool same(const Workspace& a, const Workspace& b, Group group) {
  for (const Setting& s : SETTINGS)
    if (s.group == group && !same_value(s, a, b, -1)) return false;
  return true;
}

bool same_set(const Workspace& a, const Workspace& b, int n) {
  for (const Setting& s : SETTINGS)
    if (s.per_set && !same_value(s, a, b, n)) return false;
  return true;
}

}  // namespace settings

bool same_points(const Workspace& a, const Workspace& b, int n) {
  // Also true when both sets are empty, as two null pointers are equal.
  if (a.shares(b, n)) return true;
  const Points &p = a.points(n), &q = b.points(n);
  const auto bits = [](const std::vector<double>& u, const std::vector<double>& v) {
    // Comparing bytes makes a NaN equal to an identical NaN, while 0.0 and -0.0 differ. Empty
    // vectors are settled before memcmp, since their data() may be null.
    return u.size() == v.size() && (u.empty() || std::memcmp(u.data(), v.data(), u.size() * sizeof u[0]) == 0);
  };
  return bits(p.x, q.x) && bits(p.y, q.y);
}

bool same_data(const Workspace& a, const Workspace& b) {
  for (int n = 0; n < 10; ++n)
    if (!same_points(a, b, n)) return false;
  for (const settings::Setting& s : settings::all())
    if (!settings::same_value(s, a, b, -1)) return false;
  return true;
}
