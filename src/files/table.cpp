// Column tables: the splitter, the choice of delimiter, the mapping of
// columns and blocks onto data sets, and the message that says what was read.
#include "src/files/table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/base/printable.h"
#include "platform/base/utf8.h"
#include "src/files/csv.h"
#include "src/frame/convert.h"
#include "src/plot/autoscale.h"

namespace table {
namespace {

constexpr int MAX_ROWS = MAXPTS;
constexpr int MAX_COLUMNS = 11;
constexpr int MAX_BLOCKS = 10;

// Delimiter codes besides the characters themselves.
constexpr char BLANK_RUNS = ' ';
constexpr char WHOLE_LINE = '\n';

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

bool lower_equal(std::string_view text, const char* word) {
  if (text.size() != std::strlen(word)) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((text[i] | 0x20) != word[i]) return false;
  }
  return true;
}

// The plain decimal syntax: sign, digits with an optional point, exponent.
bool decimal_syntax(std::string_view t) {
  size_t i = 0;
  auto digits = [&] {
    const size_t from = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    return i - from;
  };
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t mantissa = digits();
  if (i < t.size() && t[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == t.size();
}

// Splits a text into rows of cells with one delimiter. Comment lines are
// skipped; the blank lines before each row are counted, since they end
// blocks and stand for empty cells in a one-column table.
class Splitter {
 public:
  Splitter(std::string_view text, char delimiter) : text_(text), delimiter_(delimiter) {}

  // The next row into r with the blank lines before it; false at the end.
  // A quote left open is an error.
  bool next(Record& r, int& blanks, std::string& error) {
    blanks = 0;
    while (at_ < text_.size()) {
      size_t q = at_;
      while (q < text_.size() && is_blank(text_[q])) ++q;
      if (q == text_.size() || text_[q] == '\n' || text_[q] == '#') {
        if (q == text_.size() || text_[q] == '\n') ++blanks;
        skip_line();
        continue;
      }
      r.line = line_;
      r.cells.clear();
      return cells(r, error);
    }
    return false;
  }

 private:
  bool ends_cell(char c) const {
    if (c == '\n') return true;
    if (delimiter_ == BLANK_RUNS) return c == ' ' || c == '\t';
    return c == delimiter_;
  }
  bool at_line_end() const { return at_ == text_.size() || text_[at_] == '\n'; }
  void skip_line() {
    const size_t nl = text_.find('\n', at_);
    at_ = nl == std::string_view::npos ? text_.size() : nl + 1;
    ++line_;
  }
  void skip_blanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || (text_[at_] == '\t' && delimiter_ != '\t') || text_[at_] == '\r'))
      ++at_;
  }

  // A quoted cell (RFC 4180: "" stands for one quote, line ends may be
  // inside); anything between the closing quote and the delimiter is kept.
  bool quoted(std::string& cell, std::string& error) {
    const int opened = line_;
    for (++at_;; ++at_) {
      if (at_ == text_.size()) {
        error = "line " + std::to_string(opened) + ": a quote is not closed";
        return false;
      }
      const char c = text_[at_];
      if (c == '"' && at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
        cell += '"';
        ++at_;
      } else if (c == '"') {
        ++at_;
        break;
      } else {
        if (c == '\n') ++line_;
        cell += c;
      }
    }
    const size_t from = at_;
    while (at_ < text_.size() && !ends_cell(text_[at_])) ++at_;
    cell += trimmed(text_.substr(from, at_ - from));
    return true;
  }

  bool cells(Record& r, std::string& error) {
    for (;;) {
      skip_blanks();
      if (delimiter_ == BLANK_RUNS && at_line_end()) break;
      std::string cell;
      if (at_ < text_.size() && text_[at_] == '"') {
        if (!quoted(cell, error)) return false;
      } else {
        const size_t from = at_;
        while (at_ < text_.size() && !ends_cell(text_[at_])) ++at_;
        cell = trimmed(text_.substr(from, at_ - from));
      }
      r.cells.push_back(std::move(cell));
      if (at_line_end()) break;
      if (delimiter_ != BLANK_RUNS) ++at_;  // the delimiter
    }
    if (at_ < text_.size()) ++at_;  // the line end
    ++line_;
    return true;
  }

  std::string_view text_;
  char delimiter_;
  size_t at_ = 0;
  int line_ = 1;
};

// The names of the columns: the header's cells or "column K".
std::vector<std::string> column_names(const Record* header, size_t columns) {
  std::vector<std::string> names;
  for (size_t k = 0; k < columns; ++k) names.push_back(header ? header->cells[k] : "column " + std::to_string(k + 1));
  return names;
}

// Reads a table split with one delimiter. The first row is a header when a
// cell of it is no number; every later row must have as many cells and only
// numbers, NA, nan or empty cells.
class TableReader {
 public:
  TableReader(std::string_view text, char delimiter, bool whole, Workspace& w)
      : split_(text, delimiter),
        lines_(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + (text.empty() || text.back() != '\n')),
        decimal_comma_(delimiter == ';'),
        one_cell_(delimiter == WHOLE_LINE),
        whole_(whole),
        w_(w) {}

  Reading read() {
    Record first;
    int blanks = 0;
    if (!split_.next(first, blanks, error_)) return {false, error_.empty() ? NO_ROWS : error_};
    columns_ = first.cells.size();
    const bool header = !numeric(first);
    numbers_seen_ = holds(first, Kind::Number);
    if (header && csv::is_long_form(first.cells)) {
      const std::vector<Record> rows = split_rows();
      if (!error_.empty()) return {false, error_};
      return csv::read_long_form(rows, w_, decimal_comma_, whole_);
    }
    reserve(lines_ - (header ? 1 : 0));
    Record row;
    if (!header && !body_row(first, 0)) return {false, error_};
    while (split_.next(row, blanks, error_)) {
      if (!check(first, row) || !body_row(row, blanks)) return {false, error_};
    }
    if (!error_.empty()) return {false, error_};
    if (rows_ == 0) return {false, NO_ROWS};
    finish(header ? &first : nullptr);
    return {true, summary()};
  }

 private:
  bool numeric(const Record& r) const { return !holds(r, Kind::Text); }

  // Room for the rows in every data set a row fills (a block table's first
  // one), so that a big table is not grown by doubling and copying.
  void reserve(size_t rows) {
    const size_t room = std::min(rows, static_cast<size_t>(MAX_ROWS));
    const size_t sets = one_cell_ || columns_ <= 2 ? 1 : std::min(columns_, static_cast<size_t>(MAX_COLUMNS)) - 1;
    for (size_t n = 0; n < sets; ++n) {
      Points& p = w_.edit(static_cast<int>(n));
      p.x.reserve(room);
      p.y.reserve(room);
    }
  }

  bool holds(const Record& r, Kind kind) const {
    double v;
    for (const std::string& cell : r.cells) {
      if (classify(cell, decimal_comma_, v) == kind) return true;
    }
    return false;
  }

  // Whether row r has as many cells as the first row. A file in which no
  // line holds a number is prose rather than a ragged table: its first
  // cell that is no number tells why better than the count of cells does.
  bool check(const Record& first, const Record& r) {
    if (r.cells.size() == columns_) return true;
    if (!numbers_seen_ && !numbers_ahead(r)) {
      double v;
      for (const std::string& cell : first.cells) {
        if (classify(cell, decimal_comma_, v) == Kind::Text) {
          error_ = "line " + std::to_string(first.line) + ": '" + shown(cell, 24) + "' is not a number";
          return false;
        }
      }
    }
    error_ = "line " + std::to_string(r.line) + ": " + plural(static_cast<long>(r.cells.size()), "cell", "cells") +
             " where line " + std::to_string(first.line) + " has " + std::to_string(columns_);
    return false;
  }

  // Whether r or a row after it holds a number.
  bool numbers_ahead(Record r) {
    std::string error;
    for (int blanks; !holds(r, Kind::Number);) {
      if (!split_.next(r, blanks, error)) return false;
    }
    return true;
  }

  // The rows of a long-form table after its header, all of them.
  std::vector<Record> split_rows() {
    std::vector<Record> rows;
    Record r;
    for (int blanks; split_.next(r, blanks, error_);) rows.push_back(r);
    return rows;
  }

  // Takes one row of numbers after the given number of blank lines.
  bool body_row(const Record& r, int blanks) {
    if (rows_ > 0 && one_cell_) {
      for (int k = 0; k < blanks; ++k) missing_row();
    }
    if (rows_ > 0 && columns_ == 2 && blanks >= 2) {
      ++block_;
      block_rows_ = 0;
    }
    ++rows_;
    ++block_rows_;
    if (block_ < MAX_BLOCKS && block_rows_ > MAX_ROWS) over_[block_] = block_rows_ - MAX_ROWS;
    const bool stored = block_ < MAX_BLOCKS && block_rows_ <= MAX_ROWS;
    double value[MAX_COLUMNS];
    Kind kind[MAX_COLUMNS];
    for (size_t k = 0; k < columns_; ++k) {
      double v = 0;
      const Kind got = classify(r.cells[k], decimal_comma_, v);
      if (got == Kind::Text) {
        error_ = "line " + std::to_string(r.line) + ": '" + shown(r.cells[k], 24) + "' is not a number";
        return false;
      }
      numbers_seen_ = numbers_seen_ || got == Kind::Number;
      if (k < MAX_COLUMNS) {
        value[k] = v;
        kind[k] = got;
      }
    }
    if (stored) place(value, kind);
    return true;
  }

  // A blank line inside a one-column table: an empty cell.
  void missing_row() {
    ++rows_;
    ++block_rows_;
    const double value[1] = {0};
    const Kind kind[1] = {Kind::Missing};
    if (block_rows_ <= MAX_ROWS)
      place(value, kind);
    else
      over_[0] = block_rows_ - MAX_ROWS;
  }

  void count_left_out(Kind kind) {
    if (kind == Kind::Missing) ++missing_;
    if (kind == Kind::Beyond) ++beyond_;
  }

  // Stores the points of one row that is read.
  void place(const double* value, const Kind* kind) {
    const size_t read = std::min(columns_, static_cast<size_t>(MAX_COLUMNS));
    if (one_cell_) {
      count_left_out(kind[0]);
      if (kind[0] == Kind::Number) add(0, static_cast<double>(block_rows_), value[0]);
      return;
    }
    for (size_t k = 0; k < read; ++k) count_left_out(kind[k]);
    if (kind[0] != Kind::Number) return;
    for (size_t k = 1; k < read; ++k) {
      if (kind[k] == Kind::Number) add(columns_ == 2 ? block_ : static_cast<int>(k) - 1, value[0], value[k]);
    }
  }

  void add(int set, double x, double y) {
    Points& p = w_.edit(set);
    p.x.push_back(x);
    p.y.push_back(y);
  }

  // Labels, empty data sets and axes once every row is in.
  void finish(const Record* header) {
    const size_t read = std::min(columns_, static_cast<size_t>(MAX_COLUMNS));
    const std::vector<std::string> names = column_names(header, read);
    sets_ = one_cell_ ? 1 : columns_ == 2 ? std::min(block_ + 1, MAX_BLOCKS) : static_cast<int>(read) - 1;
    for (int n = 0; n < 10; ++n) {
      if (n >= sets_)
        std::strcpy(w_.plbl[n], "empty");
      else if (one_cell_)
        store_text(w_.plbl[n], names[0]);
      else if (columns_ == 2 && block_ > 0)
        store_text(w_.plbl[n], "block " + std::to_string(n + 1));
      else
        store_text(w_.plbl[n], names[n + 1]);
    }
    store_text(w_.xlabel, one_cell_ ? "row" : names[0]);
    if (one_cell_ || columns_ == 2) store_text(w_.ylabel, names[one_cell_ ? 0 : 1]);
    // The room reserved may exceed the points (comment lines, NA cells,
    // blocks), and the undo history's budget counts the room.
    for (int n = 0; n < 10; ++n) {
      if (w_.nxy(n) == 0) {
        w_.clear(n);
        continue;
      }
      Points& p = w_.edit(n);
      p.x.shrink_to_fit();
      p.y.shrink_to_fit();
    }
    autoscale(w_);
  }

  // What was read and left out. Of a file read only to its first MiB, the
  // counts of rows and blocks are of that start, and said to be; the block
  // last read may go on past it.
  std::string summary() const {
    std::string rows = plural(rows_, "row", "rows");
    if (block_ > 0) rows += " in " + plural(block_ + 1, "block", "blocks");
    std::string text = (whole_ ? rows + ", " : "") + plural(sets_, "data set", "data sets");
    if (block_ == 0 && over_[0] > 0)
      text += "; the first " + std::to_string(MAX_ROWS) + " rows read" +
              (whole_ ? ", " + std::to_string(over_[0]) + " left out" : "");
    for (int b = 0; block_ > 0 && b < MAX_BLOCKS; ++b) {
      if (over_[b] > 0)
        text += "; block " + std::to_string(b + 1) + ": the first " + std::to_string(MAX_ROWS) +
                (whole_ || b < block_ ? " of " + std::to_string(MAX_ROWS + over_[b]) : "") + " rows read";
    }
    if (block_ >= MAX_BLOCKS)
      text +=
          whole_ ? "; " + plural(block_ + 1, "block", "blocks") + ", the first 10 read" : "; the first 10 blocks read";
    if (columns_ > MAX_COLUMNS) text += "; " + std::to_string(columns_) + " columns, the first 11 read";
    if (missing_ > 0) text += "; " + plural(missing_, "cell", "cells") + " NA left out";
    if (beyond_ > 0) text += "; " + plural(beyond_, "cell", "cells") + " beyond the double range left out";
    return text + closing_notes(whole_, rows);
  }

  Splitter split_;
  size_t lines_;  // of the text, a last one without its line end included
  bool decimal_comma_;
  bool one_cell_;
  bool whole_;
  Workspace& w_;
  bool numbers_seen_ = false;  // a cell of the rows so far is a number
  std::string error_;
  size_t columns_ = 0;
  long rows_ = 0;        // rows of numbers, every block
  int block_ = 0;        // the block being read, from 0
  long block_rows_ = 0;  // its rows so far
  long over_[MAX_BLOCKS] = {};
  long missing_ = 0, beyond_ = 0;
  int sets_ = 0;
};

// Whether text is valid UTF-8 throughout. ASCII bytes, all of most tables,
// are passed over without decoding.
bool is_utf8(std::string_view text) {
  char32_t cp;
  for (size_t i = 0, len; i < text.size(); i += len) {
    len = 1;
    if (static_cast<unsigned char>(text[i]) < 0x80) continue;
    len = base::utf8::decode(text, i, cp);
    if (len == 1 && static_cast<unsigned char>(text[i]) >= 0x80) return false;
  }
  return true;
}

// Latin-1 text, a byte for each character, as UTF-8. Bytes 0x80 to 0x9F
// are read as Windows-1252 (the Latin-1 of spreadsheet exports, where 0x80
// is the euro sign), since as Latin-1 they would be control characters no
// text holds; its five unassigned bytes stay those control characters.
std::string from_latin1(std::string_view text) {
  static constexpr char16_t WINDOWS_1252[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                                0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x80)
      out += c;
    else
      out += base::utf8::encode(b < 0xA0 ? WINDOWS_1252[b - 0x80] : b);
  }
  return out;
}

// Whether the first row splits into more than one cell with the delimiter.
bool splits(std::string_view text, char delimiter) {
  Splitter split(text, delimiter);
  Record first;
  int blanks;
  std::string error;
  return split.next(first, blanks, error) && first.cells.size() > 1;
}

}  // namespace

Kind classify(std::string_view text, bool decimal_comma, double& value) {
  std::string_view t = trimmed(text);
  if (t.empty() || lower_equal(t, "na") || lower_equal(t, "nan")) return Kind::Missing;
  std::string swapped;
  if (decimal_comma && t.find(',') != std::string_view::npos && t.find('.') == std::string_view::npos) {
    swapped = t;
    swapped[swapped.find(',')] = '.';
    t = swapped;
  }
  const std::string_view unsigned_part = t.substr(t[0] == '+' || t[0] == '-' ? 1 : 0);
  if (lower_equal(unsigned_part, "inf") || lower_equal(unsigned_part, "infinity")) return Kind::Beyond;
  if (!decimal_syntax(t)) return Kind::Text;
  const char* first = t.data() + (t[0] == '+' ? 1 : 0);
  double v = 0;
  auto [stop, error] = std::from_chars(first, t.data() + t.size(), v);
  // Out of range: a huge magnitude, or one below the smallest double (0).
  if (error != std::errc()) v = std::strtod(std::string(t).c_str(), nullptr);
  if (!std::isfinite(v)) return Kind::Beyond;
  value = v;
  return Kind::Number;
}

std::string shown(std::string_view text, size_t max) {
  return base::printable(std::string(text.substr(0, base::utf8::cut_bytes(text, max))));
}

void store_text(char (&to)[TEXT_SIZE], std::string_view text) {
  std::string clean(text);
  for (char& c : clean) {
    if (static_cast<unsigned char>(c) < 32 || c == 127 || c == ',' || c == ';') c = ' ';
  }
  clean.erase(0, clean.find_first_not_of(' ') == std::string::npos ? clean.size() : clean.find_first_not_of(' '));
  settext(to, clean);
}

std::string plural(long count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string closing_notes(bool whole, const std::string& rows) {
  std::string notes;
  if (!whole) notes += "; the file is read only to its first " + std::string(WINDOW_TEXT) + " (" + rows + " there)";
  return notes;
}

Reading readtable(std::string_view text, Workspace& w, bool whole) {
  for (int n = 0; n < 10; ++n) w.clear(n);
  const Workspace start = w;
  // A file that is no UTF-8 is taken as Latin-1 and converted rather than
  // refused: a spreadsheet export in a legacy code page is data as good as
  // any, and its labels ("Temp \xb0C") keep their characters on the screen
  // and in a .csv export, which is UTF-8 throughout.
  const bool latin1 = !is_utf8(text);
  const std::string converted = latin1 ? from_latin1(text) : std::string();
  if (latin1) text = converted;
  Reading first_refusal;
  bool refused = false;
  for (char delimiter : {'\t', ';', ',', BLANK_RUNS, WHOLE_LINE}) {
    if (delimiter != WHOLE_LINE && !splits(text, delimiter)) continue;
    w = start;
    Reading got = TableReader(text, delimiter, whole, w).read();
    if (got.ok && latin1) got.message += "; not UTF-8, read as Latin-1";
    if (got.ok) return got;
    if (!refused) first_refusal = got;
    refused = true;
  }
  return first_refusal;
}

}  // namespace table
