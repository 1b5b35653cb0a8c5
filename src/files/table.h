// Column tables: CSV, semicolons with decimal commas, tabs or runs of blanks,
// quoted cells, an optional header row, '#' comments, NA and empty cells and
// blocks separated by two blank lines, read into the workspace. Also the cell
// and number rules the data file reader shares.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/workspace.h"

// What a reader made of a text: whether it holds, and its message: why not,
// or what was read and left out ("" when there is nothing to say).
// Of a table also the names of its columns (row names not counted) and
// whether their choice is unclear enough to ask which to read.
struct Reading {
  Reading(bool holds = false, std::string says = "") : ok(holds), message(std::move(says)) {}
  bool ok;
  std::string message;
  std::vector<std::string> columns;
  bool ask = false;
};

namespace table {

// The most of a file that is read: ten full data sets of numbers of up to
// 17 digits are within it, so a huge file costs one bounded read.
inline constexpr size_t WINDOW = size_t{64} << 20;
// The window as a message names it.
inline constexpr const char* WINDOW_TEXT = "64 MiB";

// What a cell or field holds.
enum class Kind { Number, Missing, Beyond, Text };

// Classifies text as one decimal number as a whole (blanks around it
// allowed; with decimal_comma a single comma may stand for the point), an
// NA, nan or empty cell, a number beyond the double range (inf included), or
// text. value receives the number, the double nearest it.
Kind classify(std::string_view text, bool decimal_comma, double& value);

// One row of a table: the line it starts on and its cells, unquoted.
struct Record {
  int line = 0;
  std::vector<std::string> cells;
};

// The longest start of text of at most max bytes that ends at a character's
// end, control characters as "?": a text of a file as it may be shown on the
// screen or in a message.
std::string shown(std::string_view text, size_t max);
// A text of the file as a workspace text: commas, semicolons and control
// characters become blanks (the data file could not give them back), leading
// blanks go, and what a workspace text keeps stays (settext).
void store_text(char (&to)[TEXT_SIZE], std::string_view text);
// "1 row" or "N rows": a count with its noun.
std::string plural(long count, const char* one, const char* many);
// The note that closes a table's message when the file was read only to its
// first WINDOW bytes (not whole): the rows read there.
std::string closing_notes(bool whole, const std::string& rows);

// The refusal of a text in which no row holds a number.
inline constexpr const char* NO_ROWS = "holds no rows of numbers";

// The columns every later table is read with: x first, then the data sets,
// each a header name or a number from 1 (row names not counted); a single
// one is y over the row number. Empty: the default choice.
void choose(std::vector<std::string> picks);
// The picks of a comma-separated list ("Year, 7"), blanks around each cut;
// none for an empty list.
std::vector<std::string> picks_of(std::string_view list);
const std::vector<std::string>& chosen();

// Reads text as a table into w (whose legend and line types stay); its title
// becomes title. whole says whether text is the whole file or only its
// start, so that the message gives no count as the file's that is only of
// its start.
Reading readtable(std::string_view text, Workspace& w, bool whole = true, std::string_view title = "");

}  // namespace table
