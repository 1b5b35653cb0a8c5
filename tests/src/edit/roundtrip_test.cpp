// Edits made in every editor, written with w and read back with r, give the
// workspace they were made in.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/runtime.h"
#include "platform/console/console.h"
#include "src/mainloop.h"
#include "src/workspace.h"
#include "support/files.h"
#include "support/harness.h"
#include "support/program.h"

namespace {

// Runs the program on the key script until the script runs out.
void run(const std::string& keys, std::vector<const char*> args) {
  EXPECT_EQ(support::run_program(keys, std::move(args)), -1) << "the program ended before its key script";
}

// The first field in which the two workspaces differ as a data file holds
// them (points up to each count), or "" when there is none.
std::string difference(const Workspace& a, const Workspace& b) {
  std::ostringstream out;
  auto field = [&](const char* name, bool same) {
    if (!same && out.str().empty()) out << name;
  };
  field("title", std::strcmp(a.title, b.title) == 0);
  field("xlabel", std::strcmp(a.xlabel, b.xlabel) == 0);
  field("ylabel", std::strcmp(a.ylabel, b.ylabel) == 0);
  field("limits", a.xmin == b.xmin && a.xmax == b.xmax && a.ymin == b.ymin && a.ymax == b.ymax);
  field("intervals", a.xint == b.xint && a.yint == b.yint);
  field("legpos", a.legpos[0] == b.legpos[0] && a.legpos[1] == b.legpos[1]);
  field("scales", a.xscale == b.xscale && a.yscale == b.yscale);
  for (int n = 0; n < 10; ++n) {
    const std::string set = " of data set " + std::to_string(n);
    field(("label" + set).c_str(), std::strcmp(a.plbl[n], b.plbl[n]) == 0);
    field(("codes" + set).c_str(),
          std::memcmp(&a.pf[n][1], &b.pf[n][1], 3 * sizeof a.pf[n][1]) == 0 && a.ps[n] == b.ps[n]);
    field(("count" + set).c_str(), a.nxy(n) == b.nxy(n));
    for (int k = 1; k <= a.nxy(n) && k <= b.nxy(n); ++k) {
      field(("point " + std::to_string(k) + set).c_str(), a.x(k, n) == b.x(k, n) && a.y(k, n) == b.y(k, n));
    }
  }
  return out.str();
}

using RoundTrip = files::InFreshDirectory;

TEST_F(RoundTrip, EditsInEveryEditorSurviveWriteAndRead) {
  const std::string sample = std::string(XY_SOURCE_DIR) + "/examples/sample.dat";
  files::spit("s.dat", files::slurp(sample));
  const std::string edits =
      // the form: x minimum, x interval, x label, title, legend x, y scale
      "mm7<Enter><Down>0.5<Enter>new x<Enter><Down><Down><Down><Down>Round trip<Enter>12.5<Enter>"
      "<Down><Down>log<Enter><Esc>"
      // the labels, the table, then back to the main menu
      "cfirst<Enter><Esc>"
      "s<Right>7<Right>#<Down><Right>1<Esc><Esc>"
      // the point editor on data set 1: a value, a point inserted, one deleted
      "l1<Down>2.25<Enter><Down><Ins>-4<Enter><Del><Esc>"
      // kill data set 2, then write the file
      "k2y"
      "wout.dat<Enter>";
  run(edits, {"xydraw", "s.dat"});
  const Workspace edited = ws;
  EXPECT_EQ(edited.xmin, 7);
  EXPECT_EQ(edited.xint, 0.5f);
  EXPECT_STREQ(edited.xlabel, "new x");
  EXPECT_STREQ(edited.title, "Round trip");
  EXPECT_EQ(edited.legpos[0], 12.5f);
  EXPECT_EQ(edited.xscale, AxisScale::Linear);
  EXPECT_EQ(edited.yscale, AxisScale::Log);
  EXPECT_STREQ(edited.plbl[0], "first");
  EXPECT_EQ(edited.pf[0][2], 7);
  EXPECT_EQ(edited.ps[0], '#');
  EXPECT_EQ(edited.pf[1][3], 1);
  EXPECT_EQ(edited.x(2, 1), 2.25f);
  EXPECT_EQ(edited.y(3, 1), -4.0f);  // the y of the inserted point
  EXPECT_EQ(edited.nxy(1), 21);      // one point in, one out
  EXPECT_EQ(edited.nxy(2), 0);
  EXPECT_EQ(harness::row(1), "File is : out.dat");

  run("<C-c>rout.dat<Enter>", {"xydraw"});
  EXPECT_EQ(harness::row(1), "File is : out.dat        read of out.dat (u undoes it)");
  EXPECT_EQ(difference(ws, edited), "");
}

}  // namespace
