/*
 * Looks commands up through the shell and consults CI only when one is not found.
 */
#include "support/tools.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tools {

bool missing(const std::string& command) {
  if (std::system(("command -v '" + command + "' >/dev/null 2>&1").c_str()) == 0) return false;
  const char* ci = std::getenv("CI");
  const std::string under = ci ? ci : "";
  // An empty CI counts as unset.
  if (!under.empty() && under != "false" && under != "0")
    ADD_FAILURE() << command << " is missing, and CI=" << under << " needs every tool";
  return true;
}

}  // namespace tools
