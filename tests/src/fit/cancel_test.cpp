// Esc and Ctrl-C at every prompt of the curve-fit and transform dialogues:
// back to the submenu, the whole workspace as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fitdata.h"
#include "platform/console/console.h"
#include "src/fit/curvefit.h"
#include "src/fit/xysetransform.h"
#include "src/workspace.h"
#include "support/harness.h"
#include "tests/support/points.h"

namespace {

using fitdata::Points;

// The workspace without the menu state, which every menu display refills.
Workspace data_of(Workspace w) {
  std::memset(w.menu1, 0, sizeof w.menu1);
  std::memset(w.menu2, 0, sizeof w.menu2);
  w.choice = 0;
  return w;
}

struct Dialogue {
  void (*submenu)();
  const char* command;
  // The answers of the prompts in order; a cancel is tried before each.
  std::vector<const char*> answers;
};

// Every fit and transform with the answers that would run it (into data set 1; the regression over data sets 0 to 2).
const Dialogue DIALOGUES[] = {
    {curvefit, "y", {"0", "1", "2"}},
    {curvefit, "g", {"0", "1"}},
    {curvefit, "x", {"0", "1"}},
    {curvefit, "w", {"0", "1"}},
    {curvefit, "b", {"0", "1"}},
    {curvefit, "m", {"0", "2"}},
    {curvefit, "f", {"0", "1", "a*x+b<Enter>", "b=1<Enter>"}},
    {xysetransform, "i", {"0", "1", "y", "2<Enter>", "3<Enter>"}},
    {xysetransform, "w", {"0", "1", "b", "2<Enter>", "3<Enter>", "4<Enter>"}},
    {xysetransform, "x", {"0", "1", "x", "2<Enter>", "0.5<Enter>", "4<Enter>"}},
    {xysetransform, "n", {"0", "1", "y", "2<Enter>", "3<Enter>"}},
    {xysetransform, "b", {"0", "1", "y", "2<Enter>", "3<Enter>"}},
    {xysetransform, "t", {"0", "1"}},
    {xysetransform, "f", {"0", "1"}},
    {xysetransform, "s", {"0", "1"}},
};

// The defaults and data sets 0 to 2 with five points each, on which every
// dialogue of the table runs.
void fixture() {
  initialize();
  fitdata::put(0, {{1, 2}, {2, 3}, {3, 5}, {4, 4}, {5, 6}});
  fitdata::put(1, {{9, 2}, {7, 3}, {8, 5}, {6, 4}, {2, 6}});
  fitdata::put(2, {{3, 2}, {1, 3}, {4, 5}, {1, 4}, {5, 6}});
}

TEST(Cancel, EscOrCtrlCAtEveryPromptLeavesTheWholeWorkspace) {
  // A cancel as the answer, or inside a number already begun.
  for (const char* cancel : {"<Esc>", "<C-c>", "2<Esc>", "-1.5<C-c>"}) {
    for (const Dialogue& d : DIALOGUES) {
      std::string answered;
      for (const char* answer : d.answers) {
        // Inside a number only where a number is asked.
        const bool number = std::strchr(answer, '<') != nullptr;
        if (std::strlen(cancel) > 5 && !number) {
          answered += answer;
          continue;
        }
        // The submenu again after the cancel, and e leaves it.
        harness::start(std::string(d.command) + answered + cancel + "e");
        fixture();
        ws.nds = 7;
        const Workspace before = ws;
        const std::string keys = std::string(d.command) + " " + answered + cancel;
        ASSERT_NO_THROW(d.submenu()) << keys << ": the submenu did not come back";
        EXPECT_EQ(harness::keys_left(), 0u) << keys;
        EXPECT_EQ(fitdata::changes(before), "") << keys;
        const Workspace a = data_of(before), b = data_of(ws);
        EXPECT_TRUE(support::identical(a, b)) << keys;
        answered += answer;
      }
    }
  }
}

TEST(Cancel, TheAnswersWithoutACancelDoChangeTheWorkspace) {
  // The table above would pass for answers that never run: each does run.
  for (const Dialogue& d : DIALOGUES) {
    std::string keys = d.command;
    for (const char* answer : d.answers) keys += answer;
    harness::start(keys + "<Enter><Enter>e");
    fixture();
    const Workspace before = ws;
    ASSERT_NO_THROW(d.submenu()) << keys;
    EXPECT_NE(fitdata::changes(before), "") << keys;
  }
}

TEST(Cancel, ATransformCoefficientBeyondSinglePrecisionIsAskedAgain) {
  harness::start("i01y1e309<Enter>nan<Enter>2<Enter>3<Enter>e");
  initialize();
  fitdata::put(0, {{1, 2}, {2, 3}});
  xysetransform();
  EXPECT_EQ(fitdata::get(1), (Points{{1, 7}, {2, 9}}));
}

TEST(Cancel, TheTransformPromptsStayWholeAfterTheirAnswers) {
  harness::start("w01b2<Enter>3<Enter>-4");
  initialize();
  fitdata::put(0, {{1, 2}});
  EXPECT_THROW(xysetransform(), console::KeysExhausted);
  EXPECT_EQ(harness::row(3), " Data set to transform :  0");
  EXPECT_EQ(harness::row(4), " Data set that transformed data will become :  1");
  EXPECT_EQ(harness::row(5), " Operate on x,y,b (b=both x and y) :  b");
  EXPECT_EQ(harness::row(6), "Enter A from AZ^B + C : 2");
  EXPECT_EQ(harness::row(7), "Enter B from AZ^B + C : 3");
  EXPECT_EQ(harness::row(8), "Enter C from AZ^B + C : -4");
  harness::start("i01y1e309<Enter>");
  initialize();
  EXPECT_THROW(xysetransform(), console::KeysExhausted);
  EXPECT_EQ(harness::row(6), "Enter A from AZ + B : 1e309");
  EXPECT_EQ(harness::row(7), " not taken: beyond +-1.8e308 or not finite");
  EXPECT_EQ(harness::row(8), "Enter A from AZ + B :");
}

}  // namespace
