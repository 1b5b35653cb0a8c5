// Column tables: the splitter, the choice of delimiter, the mapping of
// columns and blocks onto data sets, and the message that says what was read.
#include "src/files/table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "platform/base/printable.h"
#include "platform/base/utf8.h"
#include "src/files/csv.h"
#include "src/files/datetime.h"
#include "src/frame/convert.h"
#include "src/plot/autoscale.h"

namespace table {
namespace {

constexpr int MAX_ROWS = MAXPTS;
constexpr int MAX_BLOCKS = 10;
constexpr int MAX_SETS = 10;
constexpr double DAY = 86400;

// Delimiter codes besides the characters themselves.
constexpr char BLANK_RUNS = ' ';
constexpr char WHOLE_LINE = '\n';

// The columns chosen for every table read, by name or number.
std::vector<std::string>& choice() {
  static std::vector<std::string> picks;
  return picks;
}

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

// What a column of the table holds, judged by its first cell that is not NA.
enum class Holds { Nothing, Numbers, Dates, Texts };

struct Column {
  std::string name;
  Holds holds = Holds::Nothing;
  std::vector<std::string> levels;  // of a text column, in order of first appearance
  std::unordered_map<std::string, int> level_of;
  bool times_of_day = false;  // a text column of times that the column left of it holds
};

// A cell as it is kept: a number (a date as its seconds, a text as the
// index of its level) or NA or beyond the double range.
struct Cell {
  Kind kind;
  double value;
};

// Which columns give x, the data sets and the groups.
struct Layout {
  int x = -1;             // -1: y over the row number
  std::vector<int> data;  // at most MAX_SETS
  size_t data_columns = 0;
  int factor = -1;                      // the text column that groups the rows
  std::vector<int> left_out;            // text columns left out
  bool blocks = false;                  // blank-line blocks give the data sets
  bool x_time = false, y_time = false;  // the axis's columns hold dates
};

// The style of data set n of a table, when it has points: a pen of its own
// (1 to 6 in turn), and points alone (mode 3) when its x is not in order.
void style(Workspace& w, int n) {
  if (w.nxy(n) == 0) return;
  bool ordered = true;
  for (int i = 2; i <= w.nxy(n); ++i) ordered = ordered && w.x(i, n) > w.x(i - 1, n);
  w.pf[n][1] = static_cast<int16_t>(n % 6 + 1);
  w.pf[n][3] = ordered ? 4 : 3;
}

std::string quoted_names(const std::vector<Column>& columns, const std::vector<int>& which) {
  std::string out;
  for (size_t k = 0; k < which.size(); ++k)
    out += (k == 0 ? "'" : k + 1 == which.size() ? " and '" : ", '") + shown(columns[which[k]].name, 24) + "'";
  return out;
}

// Reads a table split with one delimiter. The first row is a header when a
// cell of it is text; the rows after it must have as many cells (or, with a
// header one cell shorter, one more: the row names read.table reads). A
// header cell that is empty over the first column marks row names too,
// which are left out. Each other column holds numbers, dates or texts, as
// its first cell that is no NA says; a text column takes any cell, the
// others only their own kind and NA.
class TableReader {
 public:
  TableReader(std::string_view text, char delimiter, bool whole, Workspace& w)
      : split_(text, delimiter),
        decimal_comma_(delimiter == ';'),
        whole_line_(delimiter == WHOLE_LINE),
        blank_runs_(delimiter == BLANK_RUNS),
        whole_(whole),
        w_(w) {}

  Reading read(std::string_view title) {
    Record first;
    int blanks = 0;
    if (!split_.next(first, blanks, error_)) return {false, error_.empty() ? NO_ROWS : error_};
    if (blank_runs_) join_date_times(first);
    columns_ = first.cells.size();
    const bool header = holds_text(first);
    numbers_seen_ = holds_number(first);
    if (header && chosen().empty() && csv::is_long_form(first.cells)) {
      const std::vector<Record> rows = split_rows();
      if (!error_.empty()) return {false, error_};
      // The long form holds numbers only.
      w_.xtime = w_.ytime = false;
      Reading got = csv::read_long_form(rows, w_, decimal_comma_, whole_);
      for (int n = 0; n < 10 && got.ok; ++n) style(w_, n);
      if (got.ok) store_text(w_.title, title);
      return got;
    }
    if (header) names_ = first.cells;
    Record row;
    if (!header && !body_row(first, 0)) return {false, error_};
    while (split_.next(row, blanks, error_)) {
      if (!check(first, row) || !body_row(row, blanks)) return {false, error_};
    }
    if (!error_.empty()) return {false, error_};
    if (lines_.empty()) return {false, NO_ROWS};
    Reading got;
    join_times_of_day();
    if (!lay_out(got)) return {false, error_};
    place();
    finish(title);
    got.ok = true;
    got.message = summary();
    return got;
  }

 private:
  // The column a name or a number from 1 (row names not counted) stands for.
  std::optional<int> column_named(const std::string& pick) const {
    const size_t from = row_names_ ? 1 : 0;
    for (size_t k = from; k < columns_; ++k) {
      if (columns_data_[k].name == pick) return static_cast<int>(k);
    }
    int number = 0;
    const auto [end, error] = std::from_chars(pick.data(), pick.data() + pick.size(), number);
    if (error == std::errc() && end == pick.data() + pick.size() && number >= 1 &&
        static_cast<size_t>(number) <= columns_ - from)
      return static_cast<int>(from) + number - 1;
    return std::nullopt;
  }

  bool holds_text(const Record& r) const {
    for (const std::string& cell : r.cells) {
      if (cell_kind(cell) == CellKind::Text) return true;
    }
    return false;
  }
  bool holds_number(const Record& r) const {
    double v;
    for (const std::string& cell : r.cells) {
      if (classify(cell, decimal_comma_, v) == Kind::Number) return true;
    }
    return false;
  }

  enum class CellKind { Number, Missing, Beyond, Date, Text };
  CellKind cell_kind(const std::string& cell) const {
    double seconds;
    return cell_kind(cell, seconds);
  }
  CellKind cell_kind(const std::string& cell, double& value) const {
    double v = 0;
    switch (classify(cell, decimal_comma_, v)) {
      case Kind::Number: value = v; return CellKind::Number;
      case Kind::Missing: return CellKind::Missing;
      case Kind::Beyond: return CellKind::Beyond;
      case Kind::Text: break;
    }
    return datetime::parse(cell, value) ? CellKind::Date : CellKind::Text;
  }

  // Whether row r has as many cells as the first row; the first row after a
  // header one cell shorter makes it the header of row names. A file in
  // which no line holds a number is prose rather than a ragged table: its
  // first cell that is no number tells why better than the count of cells.
  bool check(const Record& first, Record& r) {
    if (blank_runs_ && r.cells.size() != columns_) join_date_times(r);
    if (lines_.empty() && !names_.empty() && r.cells.size() == columns_ + 1) {
      // Should no column hold numbers, this was prose after all, which its
      // first line tells best.
      first_text_ = not_a_number(first);
      names_.insert(names_.begin(), "");
      ++columns_;
    }
    if (r.cells.size() == columns_) return true;
    if (!numbers_seen_ && !numbers_ahead(r) && !(error_ = not_a_number(first)).empty()) return false;
    error_ = "line " + std::to_string(r.line) + ": " + plural(static_cast<long>(r.cells.size()), "cell", "cells") +
             " where line " + std::to_string(first.line) + " has " + std::to_string(columns_);
    return false;
  }

  // write.table leaves a date-time unquoted, a blank between the day and
  // the time of day, which blank runs split: a day followed by a cell that
  // makes a date-time of it become one cell again.
  static void join_date_times(Record& r) {
    std::vector<std::string> cells;
    double t;
    for (std::string& cell : r.cells) {
      if (!cells.empty() && cells.back().find(' ') == std::string::npos && datetime::parse(cells.back(), t) &&
          datetime::parse(cells.back() + " " + cell, t))
        cells.back() += " " + cell;
      else
        cells.push_back(std::move(cell));
    }
    r.cells = std::move(cells);
  }

  // Why the first cell of r that is no number is refused; "" when none is.
  std::string not_a_number(const Record& r) const {
    double v;
    for (const std::string& cell : r.cells) {
      if (classify(cell, decimal_comma_, v) == Kind::Text)
        return "line " + std::to_string(r.line) + ": '" + shown(cell, 24) + "' is not a number";
    }
    return "";
  }

  // Whether r or a row after it holds a number.
  bool numbers_ahead(Record r) {
    std::string error;
    for (int blanks; !holds_number(r);) {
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

  // Keeps the cells of one row after the given number of blank lines; false
  // at a cell its column does not take.
  bool body_row(const Record& r, int blanks) {
    if (columns_data_.empty()) {
      columns_data_.resize(columns_);
      row_names_ = !names_.empty() && columns_ >= 2 && trimmed(names_[0]).empty();
      for (size_t k = 0; k < columns_; ++k)
        columns_data_[k].name = k < names_.size() ? names_[k] : "column " + std::to_string(k + 1);
    }
    lines_.push_back(r.line);
    blanks_.push_back(blanks);
    for (size_t k = 0; k < columns_; ++k) {
      if (k == 0 && row_names_) {
        cells_.push_back({Kind::Missing, 0});
        continue;
      }
      Cell cell{Kind::Number, 0};
      if (!take(columns_data_[k], r.cells[k], cell, r.line)) return false;
      cells_.push_back(cell);
    }
    return true;
  }

  // One cell of column c. A text with control characters is no value of a
  // text column but a broken cell, refused as no number.
  bool take(Column& c, const std::string& text, Cell& cell, int line) {
    const CellKind kind = cell_kind(text, cell.value);
    numbers_seen_ = numbers_seen_ || kind == CellKind::Number;
    const auto control = [](char ch) { return static_cast<unsigned char>(ch) < 32 || ch == 127; };
    if (kind == CellKind::Text && std::any_of(text.begin(), text.end(), control)) {
      error_ = "line " + std::to_string(line) + ": '" + shown(text, 24) + "' is not a number";
      return false;
    }
    if (kind == CellKind::Missing || (kind == CellKind::Beyond && c.holds != Holds::Texts)) {
      cell.kind = kind == CellKind::Missing ? Kind::Missing : Kind::Beyond;
      return true;
    }
    if (c.holds == Holds::Nothing) {
      c.holds = kind == CellKind::Date ? Holds::Dates : kind == CellKind::Text ? Holds::Texts : Holds::Numbers;
      if (c.holds == Holds::Texts && first_text_.empty())
        first_text_ = "line " + std::to_string(line) + ": '" + shown(text, 24) + "' is not a number";
    }
    if (c.holds == Holds::Texts) {
      const std::string value(trimmed(text));
      const auto [at, added] = c.level_of.try_emplace(value, static_cast<int>(c.levels.size()));
      if (added) c.levels.push_back(value);
      cell.value = at->second;
      return true;
    }
    if ((c.holds == Holds::Dates) == (kind == CellKind::Date) && kind != CellKind::Text) return true;
    error_ = "line " + std::to_string(line) + ": '" + shown(text, 24) + "' is not " +
             (c.holds == Holds::Dates ? "a date" : "a number");
    return false;
  }

  // Days in one column and their times of day in the next, as loggers and
  // spreadsheets write them: the days take the times (a row without its time
  // has no day), and the times are no text column.
  void join_times_of_day() {
    for (size_t k = 1; k < columns_; ++k) {
      Column& times = columns_data_[k];
      std::vector<double> seconds;
      if (columns_data_[k - 1].holds != Holds::Dates || times.holds != Holds::Texts || !of_day(times, seconds))
        continue;
      const auto day = [&](size_t r) -> Cell& { return cells_[r * columns_ + k - 1]; };
      size_t r = 0;
      while (r < lines_.size() && (day(r).kind != Kind::Number || std::fmod(day(r).value, DAY) == 0)) ++r;
      if (r < lines_.size()) continue;
      for (r = 0; r < lines_.size(); ++r) {
        const Cell& time = cells_[r * columns_ + k];
        if (time.kind == Kind::Number)
          day(r).value += seconds[static_cast<size_t>(time.value)];
        else if (day(r).kind == Kind::Number)
          day(r).kind = Kind::Missing;
      }
      times.times_of_day = true;
    }
  }

  // The seconds since midnight of each level of a text column, if every
  // level is a time of day.
  static bool of_day(const Column& c, std::vector<double>& seconds) {
    for (const std::string& level : c.levels) {
      double t;
      if (!datetime::parse("1970-01-01 " + level, t)) return false;
      seconds.push_back(t);
    }
    return true;
  }

  // Which columns are x, the data sets and the groups: those chosen, or by
  // default the first column of numbers or dates as x and the others as
  // data sets; a single text column groups the rows of one data column.
  bool lay_out(Reading& got) {
    std::vector<int> values, texts;
    for (size_t k = row_names_ ? 1 : 0; k < columns_; ++k) {
      got.columns.push_back(columns_data_[k].name);
      if (columns_data_[k].times_of_day) continue;
      (columns_data_[k].holds == Holds::Texts ? texts : values).push_back(static_cast<int>(k));
    }
    if (!chosen().empty()) {
      values.clear();
      for (const std::string& pick : chosen()) {
        const std::optional<int> k = column_named(pick);
        if (!k) return error_ = "no column '" + shown(pick, 24) + "'", false;
        if (columns_data_[*k].holds == Holds::Texts)
          return error_ = "column '" + shown(pick, 24) + "' holds text", false;
        values.push_back(*k);
      }
    }
    if (values.empty()) return error_ = first_text_, false;
    if (values.size() > 1) {
      layout_.x = values[0];
      values.erase(values.begin());
    }
    layout_.data_columns = values.size();
    values.resize(std::min(values.size(), size_t{MAX_SETS}));
    layout_.data = values;
    const bool one_data = layout_.x >= 0 && values.size() == 1;
    if (texts.size() == 1 && one_data)
      layout_.factor = texts[0];
    else if (chosen().empty())
      layout_.left_out = texts;
    layout_.blocks = one_data && layout_.factor < 0;
    got.ask = chosen().empty() && (layout_.data_columns > MAX_SETS || (texts.size() == 1 && layout_.data_columns > 1));
    layout_.x_time = layout_.x >= 0 && columns_data_[layout_.x].holds == Holds::Dates;
    layout_.y_time =
        std::all_of(values.begin(), values.end(), [&](int k) { return columns_data_[k].holds == Holds::Dates; });
    return true;
  }

  const Cell& cell(size_t row, int column) const { return cells_[row * columns_ + static_cast<size_t>(column)]; }

  // Stores the points of every row kept.
  void place() {
    reserve();
    std::vector<long> group_rows(MAX_SETS);
    for (size_t r = 0; r < lines_.size(); ++r) {
      if (r > 0 && whole_line_) {
        for (int k = 0; k < blanks_[r]; ++k) missing_row();
      }
      if (r > 0 && layout_.blocks && blanks_[r] >= 2) {
        ++block_;
        block_rows_ = 0;
      }
      ++rows_;
      ++block_rows_;
      if (layout_.factor >= 0) {
        place_group(r, group_rows);
        continue;
      }
      if (block_ < MAX_BLOCKS && block_rows_ > MAX_ROWS) over_[block_] = block_rows_ - MAX_ROWS;
      if (block_ < MAX_BLOCKS && block_rows_ <= MAX_ROWS) place_row(r);
    }
  }

  // Room for every row in each data set that a row fills (a block table's
  // first one, each group the most), so that a big table is not grown by
  // doubling and copying.
  void reserve() {
    const size_t room = std::min(lines_.size(), static_cast<size_t>(MAX_ROWS));
    const size_t sets = layout_.factor >= 0 ? static_cast<size_t>(std::min(groups(), MAX_SETS))
                        : layout_.blocks    ? 1
                                            : layout_.data.size();
    for (size_t n = 0; n < sets; ++n) {
      Points& p = w_.edit(static_cast<int>(n));
      p.x.reserve(room);
      p.y.reserve(room);
    }
  }

  // The room reserved may exceed the points (comment lines, NA cells, blocks,
  // groups), and the undo history's budget counts the room.
  void trim() {
    for (int n = 0; n < 10; ++n) {
      if (w_.nxy(n) == 0) {
        w_.clear(n);
        continue;
      }
      Points& p = w_.edit(n);
      p.x.shrink_to_fit();
      p.y.shrink_to_fit();
    }
  }

  // A row of a table grouped by its text column.
  void place_group(size_t r, std::vector<long>& group_rows) {
    const Cell& group = cell(r, layout_.factor);
    if (group.kind != Kind::Number) return count_left_out(group.kind);
    const int g = static_cast<int>(group.value);
    if (g >= MAX_SETS) return;
    if (++group_rows[g] > MAX_ROWS) {
      over_[g] = group_rows[g] - MAX_ROWS;
      return;
    }
    place_points(r, g);
  }

  void place_row(size_t r) {
    if (layout_.x < 0) {
      const Cell& y = cell(r, layout_.data[0]);
      count_left_out(y.kind);
      if (y.kind == Kind::Number) add(0, static_cast<double>(block_rows_), y.value);
      return;
    }
    place_points(r, layout_.blocks ? block_ : -1);
  }

  // The points of row r: into data set `set`, or with set -1 one for each
  // data column.
  void place_points(size_t r, int set) {
    const Cell& x = cell(r, layout_.x);
    count_left_out(x.kind);
    for (size_t d = 0; d < layout_.data.size(); ++d) {
      const Cell& y = cell(r, layout_.data[d]);
      count_left_out(y.kind);
      if (x.kind == Kind::Number && y.kind == Kind::Number) add(set >= 0 ? set : static_cast<int>(d), x.value, y.value);
    }
  }

  // A blank line inside a one-column table: an empty cell.
  void missing_row() {
    ++rows_;
    ++block_rows_;
    if (block_rows_ <= MAX_ROWS)
      ++missing_;
    else
      over_[0] = block_rows_ - MAX_ROWS;
  }

  void count_left_out(Kind kind) {
    if (kind == Kind::Missing) ++missing_;
    if (kind == Kind::Beyond) ++beyond_;
  }

  void add(int set, double x, double y) {
    Points& p = w_.edit(set);
    p.x.push_back(x);
    p.y.push_back(y);
  }

  int groups() const { return static_cast<int>(columns_data_[layout_.factor].levels.size()); }

  // Labels, styles and axes once every row is in: the title is the file's,
  // the x label its column's name, the y label the data column's when all
  // data sets come from one; each data set gets a pen of its own, and is
  // drawn as points alone when its x is not in order.
  void finish(std::string_view title) {
    sets_ = layout_.factor >= 0 ? std::min(groups(), MAX_SETS)
            : layout_.blocks    ? std::min(block_ + 1, MAX_BLOCKS)
                                : static_cast<int>(layout_.data.size());
    for (int n = 0; n < 10; ++n) {
      if (n >= sets_)
        std::strcpy(w_.plbl[n], "empty");
      else if (layout_.factor >= 0)
        store_text(w_.plbl[n], columns_data_[layout_.factor].levels[n]);
      else if (layout_.blocks && block_ > 0)
        store_text(w_.plbl[n], "block " + std::to_string(n + 1));
      else
        store_text(w_.plbl[n], columns_data_[layout_.data[n]].name);
      style(w_, n);
    }
    w_.xtime = layout_.x_time;
    w_.ytime = layout_.y_time;
    store_text(w_.title, title);
    store_text(w_.xlabel, layout_.x < 0 ? "row" : columns_data_[layout_.x].name);
    store_text(w_.ylabel, layout_.data.size() == 1 ? columns_data_[layout_.data[0]].name : "");
    trim();
    autoscale(w_);
  }

  // What was read and left out. Of a file read only to its first MiB, the
  // counts of rows and blocks are of that start, and said to be; the block
  // last read may go on past it.
  std::string summary() const {
    std::string rows = plural(rows_, "row", "rows");
    if (block_ > 0) rows += " in " + plural(block_ + 1, "block", "blocks");
    std::string text = (whole_ ? rows + ", " : "") + plural(sets_, "data set", "data sets");
    if (layout_.factor >= 0) return text + group_notes() + cell_notes(rows);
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
    if (layout_.data_columns > MAX_SETS)
      text += "; " + std::to_string(layout_.data_columns + 1) + " columns, the first 11 read";
    if (!layout_.left_out.empty())
      text += "; text " + std::string(layout_.left_out.size() == 1 ? "column " : "columns ") +
              quoted_names(columns_data_, layout_.left_out) + " left out" +
              (layout_.left_out.size() == 1 && layout_.data_columns > 1 ? " (it groups one data column only)" : "");
    return text + cell_notes(rows);
  }

  // The groups of a grouped table and those beyond the ten data sets.
  std::string group_notes() const {
    const Column& f = columns_data_[layout_.factor];
    std::string text = " by " + shown(f.name, 24);
    for (int g = 0; g < std::min(groups(), MAX_SETS); ++g) {
      if (over_[g] > 0)
        text += "; '" + shown(f.levels[g], 24) + "': the first " + std::to_string(MAX_ROWS) + " rows read" +
                (whole_ ? ", " + std::to_string(over_[g]) + " left out" : "");
    }
    if (groups() > MAX_SETS) text += "; " + std::to_string(groups()) + " groups, the first 10 read";
    return text;
  }

  std::string cell_notes(const std::string& rows) const {
    std::string text;
    if (missing_ > 0) text += "; " + plural(missing_, "cell", "cells") + " NA left out";
    if (beyond_ > 0) text += "; " + plural(beyond_, "cell", "cells") + " beyond the double range left out";
    return text + closing_notes(whole_, rows);
  }

  Splitter split_;
  bool decimal_comma_;
  bool whole_line_;
  bool blank_runs_;
  bool whole_;
  Workspace& w_;
  bool numbers_seen_ = false;  // a cell of the rows so far is a number
  std::string error_;
  std::string first_text_;  // the refusal of a table of only text
  size_t columns_ = 0;
  std::vector<std::string> names_;  // the header's cells, if any
  bool row_names_ = false;
  std::vector<Column> columns_data_;
  std::vector<int> lines_, blanks_;  // of each row kept
  std::vector<Cell> cells_;          // row by row
  Layout layout_;
  long rows_ = 0;        // rows of numbers, every block
  int block_ = 0;        // the block being read, from 0
  long block_rows_ = 0;  // its rows so far
  long over_[MAX_BLOCKS] = {};
  long missing_ = 0, beyond_ = 0;
  int sets_ = 0;
};

// Whether text is valid UTF-8 throughout.
bool is_utf8(std::string_view text) {
  char32_t cp;
  for (size_t i = 0, len; i < text.size(); i += len) {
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

void choose(std::vector<std::string> picks) { choice() = std::move(picks); }

const std::vector<std::string>& chosen() { return choice(); }

std::vector<std::string> picks_of(std::string_view list) {
  std::vector<std::string> picks;
  if (trimmed(list).empty()) return picks;
  for (;;) {
    const size_t comma = list.find(',');
    picks.emplace_back(trimmed(list.substr(0, comma)));
    if (comma == std::string_view::npos) return picks;
    list.remove_prefix(comma + 1);
  }
}

Reading readtable(std::string_view text, Workspace& w, bool whole, std::string_view title) {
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
    Reading got = TableReader(text, delimiter, whole, w).read(title);
    if (got.ok && latin1) got.message += "; not UTF-8, read as Latin-1";
    if (got.ok) return got;
    if (!refused) first_refusal = got;
    refused = true;
  }
  return first_refusal;
}

}  // namespace table
