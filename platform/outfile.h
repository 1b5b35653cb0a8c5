// Output files written whole or not at all: a failed write never leaves half
// a file in the user's place.
#pragma once

#include <string>

namespace outfile {

// Writes bytes as the file path; false on any failure.
bool write(const std::string& path, const std::string& bytes);

}  // namespace outfile
