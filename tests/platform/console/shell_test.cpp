// The default shell: the output of a command written into the screen model.
#include "platform/console/shell.h"

#include <gtest/gtest.h>

#include <string>

#include "support/harness.h"

namespace {

TEST(Shell, OutputIsWrittenWholeAcrossReadsAndPastNulBytes) {
  harness::start("");
  // 63 lines of 65 bytes are 4095: the first read of 4096 bytes ends inside the "é" that follows.
  console::run_captured(
      "i=0; while [ $i -lt 63 ]; do printf '%064d\\n' 0; i=$((i+1)); done; printf '\\303\\251t\\303\\251\\n'");
  EXPECT_EQ(harness::row(23), std::string(64, '0'));
  EXPECT_EQ(harness::row(24), "été");
  harness::start("");
  console::run_captured("printf 'left\\0right\\n'; printf 'cut \\346\\225'");
  EXPECT_EQ(harness::row(2), "left\ufffdright");
  EXPECT_EQ(harness::row(3), "cut \u00e6\ufffd");  // never completed: its bytes as Latin-1, a control as U+FFFD
}

}  // namespace
