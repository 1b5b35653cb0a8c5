// The long form of a table, `set,label,x,y`: one point per row, any data
// sets. The .csv export writes it and the table reader reads it back.
#pragma once

#include <string>
#include <vector>

#include "src/files/table.h"
#include "src/workspace.h"

namespace csv {

// Whether a header row names the long form: set, label, x, y.
bool is_long_form(const std::vector<std::string>& header);
// Reads the rows after a long-form header into exactly the data sets they
// name; the others become empty. A header alone is refused, as a table of
// no rows is; whole is readtable's.
Reading read_long_form(const std::vector<table::Record>& rows, Workspace& w, bool decimal_comma, bool whole);
// The non-empty data sets of w in the long form: RFC 4180 quoting, every
// digit a float needs, LF line ends (the file gets CR LF, as every text file
// the program writes).
std::string csv_text(const Workspace& w);

}  // namespace csv
