// File helpers the tests share: reading and writing whole files, splitting
// CR LF text into lines, listing a directory, and a fixture that runs each
// test in a fresh current directory.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace files {

// The text with every LF preceded by CR, as the program writes line ends.
std::string crlf(const std::string& text);
// The whole file as bytes; empty when it cannot be read.
std::string slurp(const std::string& path);
// Writes the bytes as the whole file; fails the test when it cannot be created.
void spit(const std::string& path, const std::string& bytes);
// The lines of CR LF text: a last line without CR LF counts, the empty rest
// after a final CR LF does not.
std::vector<std::string> lines(const std::string& text);
// CR LF text split at every CR LF, the piece after the last one included even
// when empty, so that a missing or extra line end at the end shows.
std::vector<std::string> pieces(const std::string& text);
// The names in the directory, without "." and "..".
std::set<std::string> entries(const std::string& dir);

// Runs every test in a fresh empty current directory (dir_), so that short
// relative names typed into the program land there; the earlier current
// directory is restored afterwards.
class InFreshDirectory : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string dir_;

 private:
  char home_[4096] = {};
};

}  // namespace files
