// The transform menu driven by key scripts: function maps, smoothing, the
// exchange, and the refusals that leave the workspace as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fitdata.h"
#include "platform/console/console.h"
#include "src/fit/xysetransform.h"
#include "src/workspace.h"
#include "support/harness.h"
#include "tests/support/points.h"

namespace {

using fitdata::Points;

// Starts the keys with data set 0 holding the points and data set 3 holding
// nine points of its own.
void start(const std::string& keys, const Points& source) {
  harness::start(keys);
  fitdata::put(0, source);
  // No expected result below has nine points or a -1 pair, so a transform that writes nothing, or
  // keeps the old count of data set 3, is caught.
  fitdata::put(3, Points(9, {-1, -1}));
}

TEST(Transform, MenuRowsAndHotKeys) {
  harness::start("e");
  xysetransform();
  EXPECT_EQ(harness::row(6), "                   ║          TRANSFORM DATA MENU            ║");
  EXPECT_EQ(harness::row(8), "                   ║  1.   l(I)near : A*Z + B             |  ║");
  EXPECT_EQ(harness::row(15), "                   ║  8.   (S)wap x and y                 |  ║");
  // The place of a letter in this string is the item number: i is 1 and stands on row 8, s is 8
  // and stands on row 15. Place 9 is a blank.
  EXPECT_STREQ(ws.menu2, "iwxnbtfs vodle");
  // The 9 lands on the blank place of the hot keys and still leaves the menu.
  for (const char* leave : {"e", "<Esc>", "9", "E"}) {
    harness::start(leave);
    xysetransform();
    EXPECT_EQ(harness::keys_left(), 0u) << leave;
  }
}

// The keys run out after A, so the prompt for B throws and the screen stays as it was, with every
// prompt answered so far still on it.
TEST(Transform, PromptsInOrder) {
  start("i03y2<Enter>", {{1, 1}});
  EXPECT_THROW(xysetransform(), console::KeysExhausted);
  EXPECT_EQ(harness::row(3), " Data set to transform :  0");
  EXPECT_EQ(harness::row(4), " Data set that transformed data will become :  3");
  EXPECT_EQ(harness::row(5), " Operate on x,y,b (b=both x and y) :  y");
  // The echo of Enter leaves the cursor after the value: the prompt stays whole.
  EXPECT_EQ(harness::row(6), "Enter A from AZ + B : 2");
  EXPECT_EQ(harness::row(7), "Enter B from AZ + B :");
}

TEST(Transform, ResultsInTheDestination) {
  // The result is compared with data set dest, which is 0 where the transform writes over its own
  // source.
  struct Case {
    const char* keys;
    Points source, result;
    int dest;
  };
  // Rounded to float, e has a logarithm only very near 1, so 2*ln(e) + 1 meets 3 within the float
  // comparison below and not exactly.
  const double e = std::exp(1.0);
  // The keys are the function, the source, the destination, then the operand and the constants
  // where they are asked for; t, f and s ask for neither. With constants 2, 3, 1 the power gives
  // 2*(-2)^3 + 1 = -15. Smoothing shortens its window at the ends: the last case of f gives
  // (2+3+4+5+12)/5 = 5.2, then (3+4+5+12)/4 = 6 and (4+5+12)/3 = 7. In place, t00 must average the
  // old values: with point 1 already turned into 1.5, point 2 would become 3.5 instead of 3.
  const Case cases[] = {
      {"i03y2<Enter>1<Enter>", {{1, 1}, {2, 2}}, {{1, 3}, {2, 5}}, 3},
      {"i03x2<Enter>1<Enter>", {{1, 1}, {2, 2}}, {{3, 1}, {5, 2}}, 3},
      {"b03b1<Enter>0<Enter>", {{10, 100}}, {{1, 2}}, 3},
      {"n03x2<Enter>1<Enter>", {{static_cast<float>(e), 5}}, {{3, 5}}, 3},
      {"w03b2<Enter>3<Enter>1<Enter>", {{-2, 0.5f}}, {{-15, 1.25f}}, 3},  // integral power of a negative
      {"x03y1<Enter>2<Enter>-1<Enter>", {{4, 0}, {5, 1}}, {{4, 0}, {5, static_cast<float>(e * e - 1)}}, 3},
      {"t03", {{1, 0}, {2, 3}, {3, 6}, {4, 3}, {5, 0}}, {{1, 1.5f}, {2, 3}, {3, 4}, {4, 3}, {5, 1.5f}}, 3},
      {"t00", {{1, 0}, {2, 3}, {3, 6}, {4, 3}, {5, 0}}, {{1, 1.5f}, {2, 3}, {3, 4}, {4, 3}, {5, 1.5f}}, 0},
      {"f03", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}, {{1, 2}, {2, 2.5f}, {3, 3}, {4, 3.5f}, {5, 4}}, 3},
      {"f00", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}, {{1, 2}, {2, 2.5f}, {3, 3}, {4, 3.5f}, {5, 4}}, 0},
      {"f03",
       {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 12}},
       {{1, 2}, {2, 2.5f}, {3, 3}, {4, 5.2f}, {5, 6}, {6, 7}},
       3},
      {"t03", {{1, 1}, {2, 2}, {3, 6}}, {{1, 1.5f}, {2, 3}, {3, 4}}, 3},
      {"s03", {{1, 2}, {3, 4}}, {{2, 1}, {4, 3}}, 3},
      {"s00", {{1, 2}, {3, 4}}, {{2, 1}, {4, 3}}, 0},
      {"s03s33", {{1, 2}, {3, 4}}, {{1, 2}, {3, 4}}, 3},  // twice restores
      {"i03x2<Enter>1<Enter>", {}, {}, 3},                // an empty source empties the destination
  };
  for (const Case& c : cases) {
    // The transform returns to the menu, so a closing e is needed to leave it.
    start(std::string(c.keys) + "e", c.source);
    xysetransform();
    EXPECT_EQ(harness::keys_left(), 0u) << c.keys;
    const Points got = fitdata::get(c.dest);
    // The loop indexes the expected points by the size of the result, so a wrong size has to end
    // the test here.
    ASSERT_EQ(got.size(), c.result.size()) << c.keys;
    for (size_t i = 0; i < got.size(); ++i) {
      // Values such as 5.2 and e*e - 1 are not exact in binary, hence a comparison with a few
      // units of float tolerance.
      EXPECT_FLOAT_EQ(static_cast<float>(got[i].first), static_cast<float>(c.result[i].first))
          << c.keys << " point " << i + 1;
      EXPECT_FLOAT_EQ(static_cast<float>(got[i].second), static_cast<float>(c.result[i].second))
          << c.keys << " point " << i + 1;
    }
  }
}

// The operand is x, y or b in lower case; every other key, the upper-case
// letters included, rings the bell and the prompt waits.
TEST(Transform, OperandLowerCaseOtherKeysRefused) {
  struct Case {
    const char* operand;
    Points result;
    int bells;
  };
  // A = 2 and B = 1 turn 1 into 3 and 2 into 5, so the pairs show which coordinate was changed.
  // Each refused key counts one bell: q and Enter make two, as do Down and 3.
  const Case cases[] = {
      {"y", {{1, 3}, {2, 5}}, 0},  {"x", {{3, 1}, {5, 2}}, 0},         {"b", {{3, 3}, {5, 5}}, 0},
      {"Yy", {{1, 3}, {2, 5}}, 1}, {"XBx", {{3, 1}, {5, 2}}, 2},       {"q<Enter>y", {{1, 3}, {2, 5}}, 2},
      {"<Down>3x", {{3, 1}, {5, 2}}, 2},
  };
  for (const Case& c : cases) {
    start(std::string("i03") + c.operand + "2<Enter>1<Enter>e", {{1, 1}, {2, 2}});
    xysetransform();
    EXPECT_EQ(harness::keys_left(), 0u) << c.operand;
    // Small whole numbers come out exact, so plain equality will do.
    EXPECT_EQ(fitdata::get(3), c.result) << c.operand;
    EXPECT_EQ(harness::bells(), c.bells) << c.operand;
  }
}

TEST(Transform, RefusalsWaitForAKeyAndChangeNothing) {
  struct Case {
    const char* keys;
    Points source;
    const char* message;
  };
  // The message names the first failing point, counted from 1. With A = 1e308 point 1 still fits a
  // double, while 10 * 1e308 does not, so point 2 is named. The exponential fails on e^(100*10).
  // Data set 5 is given no points, so it reports 0 whatever the source holds.
  const Case cases[] = {
      {"n03x1<Enter>0<Enter>", {{2, 1}, {0, 1}}, " point 2: no logarithm of 0"},
      {"b03y1<Enter>0<Enter>", {{1, -2}}, " point 1: no logarithm of -2"},
      {"n03b1<Enter>0<Enter>", {{1, 0}}, " point 1: no logarithm of 0"},  // y of the pair
      {"w03x1<Enter>0.5<Enter>0<Enter>", {{-8, 1}}, " point 1: no real power -8^0.5"},
      {"w03y1<Enter>-1<Enter>0<Enter>", {{1, 0}}, " point 1: no real power 0^-1"},
      {"x03y1<Enter>100<Enter>0<Enter>", {{0, 10}}, " point 1: result out of range"},
      {"i03x1e308<Enter>0<Enter>", {{1, 1}, {10, 1}}, " point 2: result out of range"},
      {"t03", {{1, 1}, {2, 2}}, " three-point smoothing needs 3 points, data set 0 has 2"},
      {"f03", {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, " five-point smoothing needs 5 points, data set 0 has 4"},
      {"t53", {}, " three-point smoothing needs 3 points, data set 5 has 0"},
  };
  for (const Case& c : cases) {
    start(c.keys, c.source);
    // A copy of the whole workspace, taken before the run. The second start below puts in the same
    // points, so the copy serves for that run too.
    const Workspace before = ws;
    EXPECT_THROW(xysetransform(), console::KeysExhausted) << c.keys;  // waiting for the key
    EXPECT_NE(harness::screen().find(c.message), std::string::npos) << c.keys << "\n" << harness::screen();
    // The x answers the wait and the e leaves the menu. Without the wait, x would be taken as the
    // hot key of the exponential and the keys would run out at its prompts.
    start(std::string(c.keys) + "xe", c.source);
    xysetransform();
    EXPECT_EQ(harness::keys_left(), 0u) << c.keys;
    EXPECT_EQ(fitdata::changes(before), "") << c.keys;
  }
}

}  // namespace
