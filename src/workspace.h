// The one workspace of the program: the ten data sets, the plot parameters,
// the current file name, the fits' solution and the menu on display. Every routine
// reads and writes it by name through the single instance `ws`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The texts of the workspace (the title, the axis labels, the data-set
// labels) take at most TEXT_CELLS screen cells, a wide character counting
// two. TEXT_SIZE bytes hold that many cells of characters of up to four bytes
// each and the terminator; only a text heavy with characters of no width
// (combining marks) reaches the byte bound first.
inline constexpr int TEXT_CELLS = 49;
inline constexpr int TEXT_SIZE = 4 * TEXT_CELLS + 1;

struct Workspace {
  float x[101][10];  // x[i][n]: point i (1..100) of data set n (0..9); row 0 unused
  float y[101][10];
  int16_t nxy[10];           // point counts
  int16_t nds;               // working data set, also the loop index of whole-workspace walks
  char plbl[10][TEXT_SIZE];  // data-set labels
  int16_t pf[10][4];         // [n][1] pen, [n][2] line type, [n][3] plot mode; [n][0] unused
  char ps[10];               // plot character or symbol letter
  char title[TEXT_SIZE];
  char xlabel[TEXT_SIZE];
  char ylabel[TEXT_SIZE];
  int16_t xmin, xmax;
  int16_t ymin, ymax;
  float xint, yint;
  float legpos[2];
  char infilnam[14];  // the file's name without its directory, for the status line
  float sx[17];       // solution of the fits, used from index 1
  char menu1[20][40];
  char menu2[20];
  int16_t choice;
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
// Stores the name of a file, without its directory, in infilnam as it is
// shown (control characters as "?"), cut to what the field holds but never
// inside a character.
void setfilnam(const char* name, Workspace& w = ws);

// The bound for breads at every file-name prompt: names of up to 255
// characters, the longest name a Linux file can have.
inline constexpr int NAME_LENG = 254;
