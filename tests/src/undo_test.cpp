// Undo and redo: each change of the workspace a step, undone and redone by u
// and Ctrl-R in the main menu, checked by writing the workspace to files.
#include "src/undo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/base/runtime.h"
#include "platform/console/console.h"
#include "src/mainloop.h"
#include "src/workspace.h"
#include "support/files.h"
#include "support/harness.h"
#include "support/program.h"
#include "tests/support/points.h"

namespace {

using files::slurp;

// Runs the program on s.dat (a copy of the sample) with the keys; returns the
// exit status, -1 when the keys ran out first.
int run(const std::string& keys) { return support::run_program(keys, {"xydraw", "s.dat"}); }

class Undo : public files::InFreshDirectory {
 protected:
  void SetUp() override {
    InFreshDirectory::SetUp();
    const std::string sample = std::string(XY_SOURCE_DIR) + "/examples/sample.dat";
    ASSERT_EQ(std::system(("cp '" + sample + "' s.dat").c_str()), 0);
    // Another data file: the sample under another title.
    const std::string data = slurp("s.dat");
    files::spit("other.dat", "Other" + data.substr(data.find('\r')));
  }
};

// Writes the workspace into name from the main menu.
std::string write(const char* name) { return std::string("w") + name + "<Enter>"; }

TEST_F(Undo, EveryKindOfChangeIsUndoneAndRedone) {
  struct Case {
    const char* change;
    const char* what;
  };
  const Case cases[] = {
      {"l0<Right>5<Enter><Esc>", "point edit of data set 0"},
      {"k1y", "kill of data set 1"},
      {"cy022<Enter>e", "curve fit into data set 2"},
      {"ti03y2<Enter>1<Enter>e", "transform into data set 3"},
      {"sy", "restart"},
      {"rother.dat<Enter>", "read of other.dat"},
      {"mm<Down><Down><Down>T<Enter><Esc>e", "change of axes, title and legend"},
      {"mc<Down>new label<Enter><Esc>e", "change of data-set labels"},
      // Ctrl-C first in a field: the title emptied, a limit made 0, a label emptied
      {"mm<Down><Down><Down><Down><Down><Down><Down><Down><C-c><Esc>e", "change of axes, title and legend"},
      {"mm<Down><C-c><Esc>e", "change of axes, title and legend"},
      {"mc<C-c><Esc>e", "change of data-set labels"},
      {"ms9<Esc>e", "change of symbols, lines and pens"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(write("before.dat") + c.change + write("after.dat") + "u" + write("undone.dat") + "<C-r>" +
                  write("redone.dat")),
              -1)
        << c.change;
    EXPECT_NE(slurp("after.dat"), slurp("before.dat")) << c.change << ": no change";
    EXPECT_EQ(slurp("undone.dat"), slurp("before.dat")) << c.change;
    EXPECT_EQ(slurp("redone.dat"), slurp("after.dat")) << c.change;
    // The status line says what was done, undone and redone.
    EXPECT_EQ(run(c.change), -1);
    EXPECT_EQ(harness::row(1).substr(25), std::string(c.what) + " (u undoes it)") << c.change;
    EXPECT_EQ(run(std::string(c.change) + "u"), -1);
    EXPECT_EQ(harness::row(1).substr(25), std::string("undone: ") + c.what) << c.change;
    EXPECT_EQ(run(std::string(c.change) + "u<C-r>"), -1);
    EXPECT_EQ(harness::row(1).substr(25), std::string("redone: ") + c.what) << c.change;
  }
}

TEST_F(Undo, EachCommandOfASubmenuIsAStepOfItsOwn) {
  const std::string two_fits = "cy012<Enter>cy032<Enter>e";
  EXPECT_EQ(run(two_fits + "u"), -1);
  EXPECT_EQ(harness::row(1), "File is : s.dat          undone: curve fit into data set 3");
  EXPECT_EQ(run(two_fits + "uu"), -1);
  EXPECT_EQ(harness::row(1), "File is : s.dat          undone: curve fit into data set 1");
  EXPECT_EQ(
      run("ti04y2<Enter>1<Enter>s05e" + write("both.dat") + "u" + write("one.dat") + "u" + write("none.dat") + "<C-r>"),
      -1);
  EXPECT_EQ(harness::row(1), "File is : none.dat       redone: transform into data set 4");
  EXPECT_NE(slurp("both.dat"), slurp("one.dat"));
  EXPECT_NE(slurp("one.dat"), slurp("none.dat"));
  EXPECT_EQ(slurp("none.dat"), slurp("s.dat"));
  // The editors of the plot-parameters menu, and the point editor inside a submenu.
  EXPECT_EQ(run("mm<Down><Down><Down>T<Enter><Esc>s9<Esc>l2<Del><Esc>eu"), -1);
  EXPECT_EQ(harness::row(1), "File is : s.dat          undone: point edit of data set 2");
  EXPECT_EQ(run("mm<Down><Down><Down>T<Enter><Esc>s9<Esc>l2<Del><Esc>euu"), -1);
  EXPECT_EQ(harness::row(1), "File is : s.dat          undone: change of symbols, lines and pens");
  EXPECT_EQ(run("mm<Down><Down><Down>T<Enter><Esc>s9<Esc>l2<Del><Esc>euuu"), -1);
  EXPECT_EQ(harness::row(1), "File is : s.dat          undone: change of axes, title and legend");
}

TEST_F(Undo, NothingToUndoOrRedo) {
  EXPECT_EQ(run("u"), -1);
  EXPECT_EQ(harness::row(1), "File is : s.dat          nothing to undo");
  EXPECT_EQ(run("<C-r>"), -1);
  EXPECT_EQ(harness::row(1), "File is : s.dat          nothing to redo");
  // What changes nothing is no step: a write, the preview, the information, a kill refused.
  EXPECT_EQ(run(write("x.dat") + "v<Enter>f<Enter>k1nu"), -1);
  EXPECT_EQ(harness::row(1), "File is : x.dat          nothing to undo");
  // The hint shows once; the menu after the next command has none.
  EXPECT_EQ(run("k1yf<Enter>"), -1);
  EXPECT_EQ(harness::row(1), "File is : s.dat");
  // A new change forgets what was undone.
  EXPECT_EQ(run("k1yuk2y<C-r>"), -1);
  EXPECT_EQ(harness::row(1), "File is : s.dat          nothing to redo");
}

TEST_F(Undo, ManyStepsDeep) {
  // Sixty edits of point 1, each its own editor session: x = 1, 2, ... 60.
  std::string edits;
  for (int i = 1; i <= 60; ++i) edits += "l0" + std::to_string(i) + "<Enter><Esc>";
  std::string undos;
  for (int i = 0; i < 59; ++i) undos += "u";
  // x = 1 first, so the edit to 1 is no step: 60 steps in all.
  EXPECT_EQ(run(write("before.dat") + "l01<Enter><Esc>" + write("one.dat") + edits + undos + write("undone.dat") + "u" +
                write("first.dat") + "u" + "<C-r><C-r>" + write("two.dat") + "<C-r>"),
            -1);
  EXPECT_EQ(slurp("undone.dat"), slurp("one.dat"));
  EXPECT_EQ(slurp("first.dat"), slurp("before.dat"));
  EXPECT_NE(slurp("one.dat"), slurp("before.dat"));
  EXPECT_EQ(harness::row(1), "File is : two.dat        redone: point edit of data set 0");
  EXPECT_EQ(ws.x(1, 0), 3.0f);
  EXPECT_EQ(run(edits + undos + "uu"), -1);
  EXPECT_EQ(harness::row(1), "File is : s.dat          nothing to undo");
}

TEST_F(Undo, AStepBeforeASaveMakesTheWorkspaceDifferFromTheFileAgain) {
  // Saved: any key ends. Undone past the save: the exit question waits for y, n or r.
  EXPECT_EQ(run("k1y" + write("s.dat") + "e<Esc>"), 0);
  ASSERT_EQ(std::system(("cp '" + std::string(XY_SOURCE_DIR) + "/examples/sample.dat' s.dat").c_str()), 0);
  EXPECT_EQ(run("k1y" + write("s.dat") + "ue<Esc>x"), -1);
  EXPECT_EQ(harness::row(6), " The workspace has changes that are not saved:");
  EXPECT_EQ(harness::row(1), "File is : s.dat");
  EXPECT_GT(ws.nxy(1), 0);
  // Redone, it is what the file holds again.
  EXPECT_EQ(run("k1y" + write("s.dat") + "u<C-r>e<Esc>"), 0);
}

TEST_F(Undo, TheMainMenuLooksAsBefore) {
  EXPECT_EQ(run("k1y"), -1);
  const std::string with_hint = harness::screen();
  EXPECT_EQ(run(""), -1);
  const std::string plain = harness::screen();
  EXPECT_EQ(with_hint.substr(with_hint.find('\n')), plain.substr(plain.find('\n')));
}

// The history itself, on workspaces of its own.
TEST(History, KeepsTheLastStepsAndTheNameOfAFileOnlyWithAStepThatChangedIt) {
  Workspace w{};
  initialize(w);
  undo::reset(w);
  for (int i = 1; i <= 120; ++i) {
    support::xat(w, 1, 0) = static_cast<float>(i);
    ASSERT_TRUE(undo::record(w, "step " + std::to_string(i)));
  }
  EXPECT_FALSE(undo::record(w, "nothing"));
  std::string what;
  for (size_t i = 0; i < undo::DEPTH; ++i) ASSERT_TRUE(undo::back(w, what));
  EXPECT_EQ(what, "step 21");
  EXPECT_EQ(w.x(1, 0), 20.0f);
  EXPECT_FALSE(undo::back(w, what));
  EXPECT_TRUE(undo::forward(w, what));
  EXPECT_EQ(what, "step 21");
  EXPECT_EQ(w.x(1, 0), 21.0f);

  // A change of the name alone (a write) is no step, and undo keeps it; a
  // step that named another file (a read) takes its name back.
  undo::reset(w);
  setfilnam("saved.dat", w);
  EXPECT_FALSE(undo::record(w, "write"));
  support::setcount(w, 4, 7);
  EXPECT_TRUE(undo::record(w, "edit"));
  setfilnam("read.dat", w);
  support::setcount(w, 4, 2);
  EXPECT_TRUE(undo::record(w, "read"));
  setfilnam("later.dat", w);
  ASSERT_TRUE(undo::back(w, what));
  EXPECT_STREQ(w.infilnam, "saved.dat");
  EXPECT_EQ(w.nxy(4), 7);
  ASSERT_TRUE(undo::back(w, what));
  EXPECT_STREQ(w.infilnam, "saved.dat");
  EXPECT_EQ(w.nxy(4), 0);
}

TEST(History, TheMenuStateAndTheFitScratchAreNoData) {
  Workspace a{}, b{};
  initialize(a);
  b = a;
  std::strcpy(b.menu1[0], "MAIN MENU");
  b.choice = 3;
  b.nds = 5;
  b.sx[1] = 2.0f;
  EXPECT_TRUE(undo::same(a, b));
  b.plbl[9][0] = 'x';
  EXPECT_FALSE(undo::same(a, b));
}

// A change of any one point is a step and undone, the last point of a set
// at the limit as well as the 100th; a setting too.
TEST(History, EveryPointAndSettingCounts) {
  for (const int count : {100, MAXPTS}) {
    for (const int changed : {1, 99, 100, count}) {
      Workspace w{};
      initialize(w);
      support::setcount(w, 3, count);
      undo::reset(w);
      support::yat(w, changed, 3) = 5;
      ASSERT_TRUE(undo::record(w, "edit")) << count << " " << changed;
      std::string what;
      ASSERT_TRUE(undo::back(w, what));
      EXPECT_EQ(w.y(changed, 3), 0) << count << " " << changed;
    }
  }
  Workspace a{};
  initialize(a);
  for (auto change : {+[](Workspace& w) { w.xmin = 0.5; }, +[](Workspace& w) { w.legpos[1] = 95.25; },
                      +[](Workspace& w) { w.pf[7][3] = 1; }, +[](Workspace& w) { w.ps[2] = 'x'; },
                      +[](Workspace& w) { w.yint = -0.0; }}) {
    Workspace b = a;
    change(b);
    EXPECT_FALSE(undo::same(a, b));
  }
}

// Steps share the points they did not change: a hundred edits of one point
// of a small set cost no copy of a large one; and the storage the history
// holds stays within its budget, the oldest steps forgotten first.
TEST(History, AStepCostsWhatItChanged) {
  Workspace w{};
  initialize(w);
  support::setcount(w, 0, MAXPTS);
  support::setcount(w, 1, 10);
  undo::reset(w);
  const size_t one_set = 2 * MAXPTS * sizeof(double);
  for (int i = 1; i <= 100; ++i) {
    support::xat(w, 1, 1) = i;
    ASSERT_TRUE(undo::record(w, "edit"));
  }
  EXPECT_EQ(undo::steps(), 100u);
  EXPECT_LT(undo::bytes(), one_set + 101 * 1024);
  for (int i = 1; i <= 100; ++i) {
    support::xat(w, MAXPTS, 0) = i;
    ASSERT_TRUE(undo::record(w, "edit"));
  }
  EXPECT_LE(undo::bytes(), undo::BUDGET);
  EXPECT_LT(undo::steps(), 100u);
  EXPECT_GT(undo::steps(), 10u);
  std::string what;
  ASSERT_TRUE(undo::back(w, what));
  EXPECT_EQ(w.x(MAXPTS, 0), 99);
}

}  // namespace
