// File helpers the tests share (see files.h).
#include "support/files.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "support/harness.h"

namespace files {

std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    // A CR already present stays, so "\r\n" would become "\r\r\n".
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string slurp(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    // An int keeps EOF apart from the byte 0xFF.
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
  }
  return text;
}

void spit(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  // The assertion returns from spit only; the calling test runs on unless it checks for the
  // failure itself.
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::vector<std::string> pieces(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  // "a\r\nb\r\n" gives "a", "b" and ""; text without CR LF, even empty text, gives one piece.
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    out.push_back(text.substr(start, end - start));
  out.push_back(text.substr(start));
  return out;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out = pieces(text);
  // pieces returns at least one element, so back() is valid. Just one empty piece goes:
  // "a\r\n\r\n" still yields "a" and "".
  if (out.back().empty()) out.pop_back();
  return out;
}

std::set<std::string> entries(const std::string& dir) {
  std::set<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.insert(e->d_name);
    closedir(d);
  }
  return names;
}

void InFreshDirectory::SetUp() {
  // The old directory must be saved before chdir, since TearDown returns to it.
  ASSERT_NE(getcwd(home_, sizeof home_), nullptr);
  dir_ = harness::temp_dir();
  ASSERT_EQ(chdir(dir_.c_str()), 0);
}

void InFreshDirectory::TearDown() { ASSERT_EQ(chdir(home_), 0); }

}  // namespace files
