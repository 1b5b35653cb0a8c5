/*
 * Collects formatted text in memory and turns the one save's outcome into a console message or
 * nullptr.
 */
#include "src/files/textfile.h"

#include <cstdarg>

#include "platform/base/format.h"
#include "platform/base/outfile.h"

void TextFile::printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text;
  if (!base::vformat(text, format, args)) failed_ = true;
  va_end(args);
  // "a\n" becomes "a\r\n"; a format already holding "\r\n" would give two CRs.
  for (char c : text) {
    if (c == '\n') text_ += '\r';
    text_ += c;
  }
}

// After a failed format nothing is saved, so target stays untouched.
const char* TextFile::commit(const char* target) const { return failed_ ? WRITE_FAILED : savetext(target, text_); }

const char* savetext(const char* target, const std::string& bytes) {
  switch (base::outfile::save(target, bytes)) {
    case base::outfile::Result::Written: return nullptr;
    case base::outfile::Result::OpenFailed: return OPEN_FAILED;
    case base::outfile::Result::WriteFailed: break;
  }
  return WRITE_FAILED;
}
