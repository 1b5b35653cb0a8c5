// The whole program run on a key script, as from the command line.
#pragma once

#include <string>
#include <vector>

namespace support {

// Starts the harness with the keys and runs xydraw_main with the arguments
// (the program's name first); returns the exit status, or -1 when the keys
// ran out first, the program still running.
int run_program(const std::string& keys, std::vector<const char*> args);

}  // namespace support
