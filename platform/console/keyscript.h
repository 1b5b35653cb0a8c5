// Key scripts: keys written in a readable notation, replayed without a terminal.
//
//   plain characters stand for themselves, UTF-8 text as its characters
//   (line breaks in the file are ignored)
//   <Esc> <Enter> <Space> <Tab> <BS> <LF> <lt> (a literal "<")
//   <Up> <Down> <Left> <Right> <PgUp> <PgDn> <Home> <End> <Ins> <Del> <F1>..<F10>
//   <C-a>..<C-z> (Ctrl with a letter; <C-c> is key 3)
//   <Paste>...</Paste> the keys between arrive as one bracketed paste
#pragma once

#include <string>
#include <vector>

#include "platform/console/console.h"

namespace console::keyscript {

// Scripts larger than this are refused: no one types 16 MiB of keys, and a
// name such as /dev/zero must not eat the memory.
inline constexpr size_t MAX_SCRIPT = size_t{16} << 20;

// Reads the script file path, or standard input for "-", into text. Only a
// regular file is read, refused before anything can block; a read error or a
// script over MAX_SCRIPT bytes fails too. On failure error says why.
bool read_file(const std::string& path, std::string& text, std::string& error);

// Parses a script into keys (see console.h for the encoding). On a notation
// error returns false and describes it in error.
bool parse(const std::string& script, std::vector<int>& out, std::string& error);

class Script : public console::KeySource {
 public:
  explicit Script(std::vector<int> keys) : keys_(std::move(keys)) {}
  int next_key() override;
  size_t remaining() const { return keys_.size() - next_; }

 private:
  std::vector<int> keys_;
  size_t next_ = 0;
};

}  // namespace console::keyscript
