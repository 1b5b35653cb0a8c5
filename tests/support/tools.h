// Programs of the machine that tests run. On a developer's machine a missing
// one skips the test; under CI (CI set, and not to "false" or "0") it fails
// it as well, so that a missing install step cannot leave CI green.
#pragma once

#include <string>

namespace tools {

// True when the command is not on PATH; under CI a test failure then too.
// Use as: if (tools::missing("x")) GTEST_SKIP() << "x is not installed";
bool missing(const std::string& command);

}  // namespace tools
