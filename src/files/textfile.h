// Output text files with DOS line ends. The text is formatted in memory and
// written as a whole through the one write policy of platform/outfile.h, so
// a failure never leaves half a file where a whole one stood.
#pragma once

#include <string>
#include <utility>

class TextFile {
 public:
  // Formatted output; every "\n" is written as CR LF. A format that cannot be
  // formatted makes the commit fail.
  void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Writes the text as the file target; the console message of a failure
  // (OPEN_FAILED or WRITE_FAILED), or nullptr when it was written.
  const char* commit(const char* target) const;
  // Moves the text out (the file holds none after): a data file of a million
  // points is megabytes, not to be copied.
  std::string take() { return std::move(text_); }
  void reserve(size_t bytes) { text_.reserve(bytes); }

 private:
  std::string text_;
  bool failed_ = false;
};

// Writes the bytes as the file target through the one write policy; the
// console message of a failure, or nullptr when it was written.
const char* savetext(const char* target, const std::string& bytes);

// The console messages of the two failures.
inline constexpr const char* OPEN_FAILED = " \n\nfile open failed ";
inline constexpr const char* WRITE_FAILED = " \n\nfile write failed ";
