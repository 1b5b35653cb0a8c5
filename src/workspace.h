// The one workspace of the program: the ten data sets, the plot parameters,
// the current file name, the fits' solution and the menu on display. Every routine
// reads and writes it by name through the single instance `ws`.
//
// The points of a data set live in a storage of their own that copies of the
// workspace share (the undo history keeps many): ws.x(i, n), ws.y(i, n) and
// ws.nxy(n) read them, points numbered from 1; ws.edit(n) gives the one
// storage to change, copied first when another workspace shares it, and
// ws.clear(n) empties a set. In Points the vectors count from 0 (point i at
// index i - 1); x and y always have the same size, at most MAXPTS.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The texts of the workspace (the title, the axis labels, the data-set
// labels) take at most TEXT_CELLS screen cells, a wide character counting
// two. TEXT_SIZE bytes hold that many cells of characters of up to four bytes
// each and the terminator; only a text heavy with characters of no width
// (combining marks) reaches the byte bound first.
inline constexpr int TEXT_CELLS = 49;
inline constexpr int TEXT_SIZE = 4 * TEXT_CELLS + 1;

// The most points a data set holds.
inline constexpr int MAXPTS = 100000;

struct Points {
  std::vector<double> x, y;
};

// How an axis spreads its values: evenly, or evenly in their decimal
// logarithm (positive values only).
enum class AxisScale : uint8_t { Linear, Log };

struct Workspace {
  int nxy(int n) const { return pts_[n] ? static_cast<int>(pts_[n]->x.size()) : 0; }
  double x(int i, int n) const { return pts_[n]->x[static_cast<size_t>(i - 1)]; }
  double y(int i, int n) const { return pts_[n]->y[static_cast<size_t>(i - 1)]; }
  // The points of data set n, to read (an empty set holds none).
  const Points& points(int n) const;
  // The points of data set n, to change; no other workspace sees the change.
  Points& edit(int n);
  void clear(int n) { pts_[n].reset(); }
  // Whether data set n of this and of other is the same storage (so surely
  // the same points).
  bool shares(const Workspace& other, int n) const { return pts_[n] == other.pts_[n]; }

  int nds;                   // working data set
  char plbl[10][TEXT_SIZE];  // data-set labels
  int16_t pf[10][4];         // [n][1] pen, [n][2] line type, [n][3] plot mode; [n][0] unused
  char ps[10];               // plot character or symbol letter
  char title[TEXT_SIZE];
  char xlabel[TEXT_SIZE];
  char ylabel[TEXT_SIZE];
  double xmin, xmax;
  double ymin, ymax;
  double xint, yint;
  double legpos[2];
  bool xtime, ytime;  // the axis shows its values (seconds since 1970 UTC) as dates and times
  AxisScale xscale, yscale;
  char infilnam[14];  // the file's name without its directory, for the status line
  std::string path;   // the file as named when read or written; "" for none
  double sx[17];      // solution of the fits, used from index 1
  char menu1[20][40];
  char menu2[20];
  int16_t choice;

 private:
  std::shared_ptr<Points> pts_[10];  // null: no points
};

extern Workspace ws;

// Gives a workspace its defaults: axes 0-100, the default texts and styles,
// no points and no file name.
void initialize(Workspace& w = ws);
// Where a workspace text of text ends: the longest start of it, in whole
// characters, of at most TEXT_CELLS cells and TEXT_SIZE - 1 bytes.
size_t text_end(std::string_view text);
// Stores that start of text in to, each C0 control character and DEL as "?": a text
// read from a file is shown on the terminal, drawn and sent to a plotter,
// where an escape sequence or an end-of-label byte would act as a command.
void settext(char (&to)[TEXT_SIZE], std::string_view text);
// The scale an entry names: log for one that begins with "log" (in any
// case, after blanks), else linear; and the name of a scale.
AxisScale scale_of(std::string_view entry);
const char* scale_name(AxisScale scale);

// Stores the name of a file as path, and without its directory in infilnam
// as it is shown (control characters as "?"), cut to what the field holds but
// never inside a character.
void setfilnam(const char* name, Workspace& w = ws);

// The plot settings: every field of the workspace that the data file holds
// besides the points, one entry each. The data file's reader and writer, the
// undo history's comparisons, the main loop's description of a change and the
// unsaved-changes test all go through this list.
//
// A new setting is one entry in SETTINGS (src/workspace.cpp) with
// in_trailer true and its default set in initialize(): the data file then
// writes it, when it differs from its default, as a "name,value" line in the
// trailer after the tenth data set's end marker (so files holding only
// defaults stay as they were, and older readers stop before it), reads it
// back, and undo and the unsaved test see it. A setting of the trailer holds
// one value for the whole workspace (per_set false).
namespace settings {

// What a change of a setting is called, as the main loop names it.
enum class Group { Form, Labels, Styles };

struct Setting {
  const char* name;  // its name in the trailer
  Group group;
  bool per_set;     // one value for each data set n (0..9), else n is unused
  bool in_trailer;  // held by the trailer, not by the fixed layout
  // The value as text: the same text exactly for the same value.
  std::string (*text)(const Workspace& w, int n);
  // Stores a value read from its text; false, w untouched, when the text is
  // no value of the setting. Only settings of the trailer are read by name.
  bool (*read)(Workspace& w, int n, std::string_view text);
};

std::span<const Setting> all();
// Whether a and b hold the same values of the settings of the group.
bool same(const Workspace& a, const Workspace& b, Group group);
// Whether data set n has the same label and style in a and b.
bool same_set(const Workspace& a, const Workspace& b, int n);

}  // namespace settings

// Whether data set n holds the same points (bit for bit) in a and b.
bool same_points(const Workspace& a, const Workspace& b, int n);
// Whether a and b hold the same data: the points and every setting. The file
// name, the menu state, the working data set and the fits' solution are not
// data.
bool same_data(const Workspace& a, const Workspace& b);

// The bound for breads at every file-name prompt: names of up to 255
// characters, the longest name a Linux file can have.
inline constexpr int NAME_LENG = 254;
