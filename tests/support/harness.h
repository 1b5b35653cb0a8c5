// Runs the program's routines against a key script, a screen model that no
// terminal shows, a clock that does not sleep and a shell that only records.
#pragma once

#include <string>
#include <vector>

namespace harness {

// Resets the workspace and the console and feeds the given key script
// (notation of platform/console/keyscript.h). Fails the test on a notation error.
void start(const std::string& script);
// Keys of the script not read yet.
size_t keys_left();
// The screen model as text (25 lines).
std::string screen();
// One screen row (1-based) without trailing blanks.
std::string row(int n);
// Commands handed to the shell since start(), and pauses asked of the clock.
const std::vector<std::string>& commands();
const std::vector<unsigned>& pauses();
// Graphics previews shown since start(), and bells rung.
int previews();
int bells();
// A fresh empty directory under the test temporary directory.
std::string temp_dir();

}  // namespace harness
