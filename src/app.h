// The command line: options of our own for people and scripts, then the
// program proper on a terminal or under a key script.
#pragma once

namespace app {

// Runs xydraw with the given arguments and returns the exit status.
int run(int argc, char** argv);

}  // namespace app
