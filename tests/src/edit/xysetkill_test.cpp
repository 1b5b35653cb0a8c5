// Emptying a data set after its confirmation.
#include "src/edit/xysetkill.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "editors.h"
#include "src/workspace.h"
#include "support/harness.h"

namespace {

// Every data set with 5 points and the label "set n".
void tenfull(const std::string& keys) {
  editors::begin(keys);
  for (int n = 0; n < 10; ++n) {
    editors::fill(n, 5);
    // The label carries the data set's own number, so a prompt that pairs a number with another
    // set's label shows up.
    std::snprintf(ws.plbl[n], sizeof ws.plbl[n], "set %d", n);
  }
}

TEST(Kill, SnapshotOfTheQuestion) {
  tenfull("3");
  // The only key answers the first prompt, so the call is still waiting at the confirmation when
  // the screen is compared.
  EXPECT_FALSE(editors::finishes(xysetkill));
  EXPECT_EQ(harness::screen(),
            "File is : no file given\n"
            "\n"
            "data set to kill : 3\n"
            "Are you sure you want to kill data set 3, set 3\n"
            "y or (n)" +
                std::string(20, '\n'));
  // Columns 1 to 23 of row 1 are exactly "File is : no file given": 10 characters and 13.
  EXPECT_EQ(editors::lit(), "1:1-23");
}

TEST(Kill, OnlyLowerCaseYEmptiesTheNamedDataSet) {
  struct Case {
    const char* keys;
    // With -1 no n matches in the loop below, so all ten sets must keep their 5 points.
    int killed;  // -1: none
    const char* named;
  };
  const Case cases[] = {
      {"3y", 3, "data set 3, set 3"},      {"xy", 0, "data set 0, set 0"},     {"9y", 9, "data set 9, set 9"},
      {"5Y", -1, "data set 5, set 5"},     {"5n", -1, "data set 5, set 5"},    {"5<Enter>", -1, "data set 5, set 5"},
      {"5<Esc>", -1, "data set 5, set 5"}, {"5<Up>", -1, "data set 5, set 5"},
  };
  for (const Case& c : cases) {
    tenfull(c.keys);
    xysetkill();
    EXPECT_EQ(harness::keys_left(), 0u) << c.keys;
    EXPECT_EQ(harness::row(4), std::string("Are you sure you want to kill ") + c.named) << c.keys;
    for (int n = 0; n < 10; ++n) EXPECT_EQ(ws.nxy(n), n == c.killed ? 0 : 5) << c.keys << " data set " << n;
  }
}

TEST(Kill, KeepsEverythingButThePoints) {
  // Two keys for each of the two calls below.
  tenfull("3y3y");
  ws.pf[3][2] = 6;
  xysetkill();
  // The number chosen at the prompt stays in ws.nds.
  EXPECT_EQ(ws.nds, 3);
  EXPECT_EQ(ws.nxy(3), 0);
  EXPECT_EQ(ws.pf[3][2], 6);
  xysetkill();  // already empty: allowed, the label still named
  EXPECT_EQ(harness::row(4), "Are you sure you want to kill data set 3, set 3");
  EXPECT_EQ(ws.nxy(3), 0);
  EXPECT_STREQ(ws.plbl[3], "set 3");
}

}  // namespace
