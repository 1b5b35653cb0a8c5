// The long form `set,label,x,y`: its reader (after the table reader has
// found the header) and the .csv export.
#include "src/files/csv.h"

#include <cmath>
#include <cstring>

#include "platform/base/format.h"
#include "src/plot/autoscale.h"

namespace csv {
namespace {

constexpr const char* HEADER[4] = {"set", "label", "x", "y"};

std::string lowered(const std::string& text) {
  std::string out;
  for (char c : text) out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return out;
}

// A label as one RFC 4180 cell: quoted when the splitter would otherwise
// take a comma, quote, line end or an outer blank away.
std::string cell(const char* label) {
  const std::string text = label;
  const bool quote =
      text.find_first_of(",\"\r\n") != std::string::npos ||
      (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' || text.back() == '\t'));
  if (!quote) return text;
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string at(const table::Record& r) { return "line " + std::to_string(r.line) + ": "; }

}  // namespace

bool is_long_form(const std::vector<std::string>& header) {
  if (header.size() != 4) return false;
  for (size_t k = 0; k < 4; ++k) {
    if (lowered(header[k]) != HEADER[k]) return false;
  }
  return true;
}

Reading read_long_form(const std::vector<table::Record>& rows, Workspace& w, bool decimal_comma, bool whole) {
  if (rows.empty()) return {false, table::NO_ROWS};
  bool named[10] = {};
  long over[10] = {};
  long missing = 0;
  for (int n = 0; n < 10; ++n) w.clear(n);
  for (const table::Record& r : rows) {
    if (r.cells.size() != 4) return {false, at(r) + std::to_string(r.cells.size()) + " cells where the header has 4"};
    double set = 0, x = 0, y = 0;
    if (table::classify(r.cells[0], false, set) != table::Kind::Number || set != std::floor(set) || set < 0 || set > 9)
      return {false, at(r) + "data set '" + table::shown(r.cells[0], 24) + "' is not 0 to 9"};
    const int n = static_cast<int>(set);
    if (!named[n]) table::store_text(w.plbl[n], r.cells[1]);
    named[n] = true;
    const table::Kind kx = table::classify(r.cells[2], decimal_comma, x);
    const table::Kind ky = table::classify(r.cells[3], decimal_comma, y);
    for (size_t k : {size_t{2}, size_t{3}}) {
      if ((k == 2 ? kx : ky) == table::Kind::Text)
        return {false, at(r) + "'" + table::shown(r.cells[k], 24) + "' is not a number"};
    }
    if (kx != table::Kind::Number || ky != table::Kind::Number) {
      ++missing;
    } else if (w.nxy(n) == MAXPTS) {
      ++over[n];
    } else {
      Points& p = w.edit(n);
      p.x.push_back(x);
      p.y.push_back(y);
    }
  }
  int sets = 0;
  std::string notes;
  for (int n = 0; n < 10; ++n) {
    if (!named[n]) std::strcpy(w.plbl[n], "empty");
    sets += named[n];
    if (over[n] > 0)
      notes += "; data set " + std::to_string(n) + ": the first " + std::to_string(MAXPTS) + " points read" +
               (whole ? ", " + std::to_string(over[n]) + " left out" : "");
  }
  if (missing > 0) notes += "; " + table::plural(missing, "row", "rows") + " with NA left out";
  autoscale(w);
  const std::string count = table::plural(static_cast<long>(rows.size()), "row", "rows");
  return {true, (whole ? count + ", " : "") + table::plural(sets, "data set", "data sets") + notes +
                    table::closing_notes(whole, count)};
}

std::string csv_text(const Workspace& w) {
  std::string out = "set,label,x,y\n";
  for (int n = 0; n < 10; ++n) {
    const std::string prefix = std::to_string(n) + "," + cell(w.plbl[n]) + ",";
    for (int i = 1; i <= w.nxy(n); ++i)
      out += prefix + base::number_text(w.x(i, n)) + "," + base::number_text(w.y(i, n)) + "\n";
  }
  return out;
}

}  // namespace csv
