#include "src/files/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <vector>

#include "platform/format.h"

namespace {

// The directory part of a path, "." for a bare name.
std::string directory_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A symbolic link is followed, so that saving through a link updates the file
// it points to instead of replacing the link.
std::string resolve(const std::string& target) {
  char real[PATH_MAX];
  struct stat info;
  if (lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && realpath(target.c_str(), real)) return real;
  return target;
}

}  // namespace

TextFile::~TextFile() { abandon(); }

bool TextFile::create(const char* target) {
  abandon();
  if (!target || !*target) return false;
  target_ = resolve(target);
  struct stat info;
  bool exists = stat(target_.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) return false;
  std::string pattern = directory_of(target_) + "/.xydraw-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) return false;
  temp_ = name.data();
  // A replaced file keeps its permissions; a new one gets the usual 0666 & ~umask.
  mode_t mode = exists ? (info.st_mode & 07777) : [] {
    mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  fchmod(fd, mode);
  fp_ = fdopen(fd, "wb");
  if (!fp_) {
    close(fd);
    abandon();
    return false;
  }
  failed_ = false;
  return true;
}

void TextFile::printf(const char* format, ...) {
  if (!fp_) return;
  va_list args;
  va_start(args, format);
  std::string text;
  if (!fmt::vformat(text, format, args)) failed_ = true;
  va_end(args);
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
    if (std::fwrite(text.data() + start, 1, nl - start, fp_) != nl - start || std::fputs("\r\n", fp_) == EOF)
      failed_ = true;
  }
  size_t rest = text.size() - start;
  if (std::fwrite(text.data() + start, 1, rest, fp_) != rest) failed_ = true;
}

void TextFile::putbyte(int byte) {
  if (fp_ && std::fputc(byte, fp_) == EOF) failed_ = true;
}

bool TextFile::commit() {
  if (!fp_) return false;
  bool ok = !failed_ && std::fflush(fp_) == 0 && !std::ferror(fp_) && fsync(fileno(fp_)) == 0;
  ok = std::fclose(fp_) == 0 && ok;
  fp_ = nullptr;
  if (ok && std::rename(temp_.c_str(), target_.c_str()) == 0) {
    temp_.clear();
    return true;
  }
  abandon();
  return false;
}

void TextFile::abandon() {
  if (fp_) std::fclose(fp_);
  fp_ = nullptr;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
}
