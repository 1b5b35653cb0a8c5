// Output text files with DOS line ends, written so that a failure never
// replaces the user's previous file: the text goes to a temporary file in the
// same directory, which is renamed over the target only when every write, the
// flush and the close have succeeded.
#pragma once

#include <cstdio>
#include <string>

class TextFile {
 public:
  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile();  // an uncommitted file is removed

  // Creates the temporary file for target; false when that is impossible
  // (no such directory, no access, the target is a directory, empty name).
  bool create(const char* target);
  // Formatted output; every "\n" is written as CR LF. Failures are remembered.
  void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Writes one byte as it is.
  void putbyte(int byte);
  // Flushes, syncs and closes, then renames over the target. False when any
  // step failed; the target is then unchanged and the temporary removed.
  bool commit();

 private:
  void abandon();
  FILE* fp_ = nullptr;
  std::string target_;
  std::string temp_;
  bool failed_ = false;
};

// The console messages of the two failures.
inline constexpr const char* OPEN_FAILED = " \n\nfile open failed ";
inline constexpr const char* WRITE_FAILED = " \n\nfile write failed ";
