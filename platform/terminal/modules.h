// Libraries opened when a feature first needs them, so that a run maps only
// what it uses (--version and the headless jobs no terminal, font or image
// library) and a system that lacks one of them still runs everything else.
// The terminal (ncursesw) and the vector renderer (cairo, fontconfig) are
// modules of this program, xydraw-terminal.so and xydraw-vector.so; they find
// the rest of the program in the executable, which exports its symbols.
#pragma once

#include <dlfcn.h>

#include <string>

namespace terminal::modules {

// A system library by its soname, for the feature named. Null when it cannot
// be opened; problem() then says why, naming the feature.
void* open_library(const char* soname, const char* feature);
// One of the program's modules: next to the executable, else in the
// installation's module directory. Null and problem() as above.
void* open_module(const char* file, const char* feature);
// Why the last library could not be opened ("the sixel preview needs
// libsixel.so.1: ..."); empty when none failed.
const std::string& problem();

// Looks up a function of an opened library.
template <class Fn>
bool bind(void* handle, Fn& fn, const char* name) {
  fn = reinterpret_cast<Fn>(dlsym(handle, name));
  return fn != nullptr;
}

}  // namespace terminal::modules
