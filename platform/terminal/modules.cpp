#include "platform/terminal/modules.h"

#include <unistd.h>

#include <climits>

namespace terminal::modules {
namespace {

std::string& last_problem() {
  static std::string text;
  return text;
}

void* open_or_say(const std::string& path, const std::string& name, const char* feature) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    last_problem() = std::string(feature) + " needs " + name + ": " + (why ? why : "cannot be opened");
  }
  return handle;
}

// The directory of the running executable, with its final slash.
std::string executable_dir() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "./";
  std::string dir(path, static_cast<size_t>(n));
  return dir.substr(0, dir.rfind('/') + 1);
}

}  // namespace

void* open_library(const char* soname, const char* feature) { return open_or_say(soname, soname, feature); }

void* open_module(const char* file, const char* feature) {
  const std::string dir = executable_dir();
  const std::string beside = dir + file;
  // A build tree keeps the modules beside the program; an installation in
  // XY_MODULE_DIR, given relative to the program's directory.
  const std::string path = access(beside.c_str(), F_OK) == 0 ? beside : dir + XY_MODULE_DIR + "/" + file;
  return open_or_say(path, file, feature);
}

const std::string& problem() { return last_problem(); }

}  // namespace terminal::modules
