// The texts of the workspace at their limit of 49 screen cells (a wide
// character counting two): typed into the editors, read from a data file,
// written and read back byte for byte, and one character past the limit
// refused or cut.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editors.h"
#include "src/edit/labandleg.h"
#include "src/files/datafile.h"
#include "src/workspace.h"
#include "support/files.h"
#include "support/harness.h"

namespace {

std::string times(int n, const std::string& piece) {
  std::string text;
  for (int k = 0; k < n; ++k) text += piece;
  return text;
}

// full is the longest text of its kind that a workspace text holds; full +
// past is one character too many. cells is what full takes on the screen.
struct Limit {
  const char* kind;
  std::string full;
  std::string past;
  int cells;
};

const std::vector<Limit>& limits() {
  static const std::vector<Limit> all = {
      {"ASCII", std::string(49, 'a'), "b", 49},
      // 24 wide characters take 48 cells; a 25th would take 50
      {"CJK", times(24, "\u6e29"), "\u5ea6", 48},
      {"CJK then one narrow", times(24, "\u6e29") + "x", "y", 49},
      {"mixed", times(16, "a\u6e29") + "b", "\u5ea6", 49},
      // Latin letters with combining acute accents: one cell for two characters
      {"combining marks", times(49, "e\u0301"), "e", 49},
      // four-byte characters of one cell fill the whole storage
      {"four-byte narrow", times(49, "\U0001D400"), "a", 49},
      {"four-byte wide", times(24, "\U0001F600") + "a", "b", 49},
      // marks take no cell: the storage's bytes bound them
      {"marks past the bytes", "a" + times(97, "\u0301"), "\u0301", 1},
  };
  return all;
}

// The reverse-video run that shows a field of the form: row 8 (the x-axis
// label) from column 26 over the text's cells.
std::string label_run(int cells) { return "8:26-" + std::to_string(25 + cells); }

TEST(TextCells, TheFormTakesKeysUpTo49Cells) {
  for (const Limit& l : limits()) {
    for (const std::string& typed : {l.full, l.full + l.past}) {
      editors::begin("<Down><Down><Down>" + typed + "<Enter>");
      EXPECT_FALSE(editors::finishes(modinfo)) << l.kind;
      EXPECT_EQ(ws.xlabel, l.full) << l.kind << (typed == l.full ? "" : " past");
      EXPECT_EQ(harness::bells(), typed == l.full ? 0 : 1) << l.kind;
      // the form drawn again shows the text on its own cells
      EXPECT_NE(editors::lit().find(label_run(l.cells) + " "), std::string::npos) << l.kind << ": " << editors::lit();
    }
  }
}

TEST(TextCells, TheLabelListTakesKeysUpTo49Cells) {
  for (const Limit& l : limits()) {
    editors::begin(l.full + l.past + "<Enter>");
    editors::fill(2, 3);
    EXPECT_FALSE(editors::finishes(changlab)) << l.kind;
    EXPECT_EQ(ws.plbl[2], l.full) << l.kind;
    EXPECT_EQ(harness::bells(), 1) << l.kind;
  }
}

// A data file whose four texts are text and whose data sets have one point.
std::string data_file(const std::string& text) {
  std::string file = text + "\nx-axis-- limits- interval- label\n0 , 100\n20 , " + text +
                     "\ny-axis-- limits- interval- label\n0 , 50\n10 , " + text +
                     "\n1,1,4,s; 1,1,4,t; 1,1,4,d; 1,1,4,p; 1,1,4,q; \n"
                     "1,1,4,r; 1,1,4,i; 1,1,4,e; 1,1,4,c; 1,1,4,l; \n85 , 95\n";
  for (int n = 0; n < 10; ++n) file += text + "," + std::to_string(n) + "\n1 , 2\ne , e\n";
  return files::crlf(file + "\x1a\n");
}

using TextCellsInFiles = files::InFreshDirectory;

TEST_F(TextCellsInFiles, TheReaderKeeps49CellsAndCutsAfterThem) {
  for (const Limit& l : limits()) {
    for (const std::string& written : {l.full, l.full + l.past, l.full + l.past + l.full}) {
      harness::start("");
      initialize();
      files::spit("in.dat", data_file(written));
      ASSERT_EQ(loadfile("in.dat"), nullptr) << l.kind;
      for (const char* text : {ws.title, ws.xlabel, ws.ylabel, ws.plbl[0], ws.plbl[9]})
        EXPECT_EQ(text, l.full) << l.kind << ", " << written.size() << " bytes written";
      EXPECT_EQ(ws.nxy(9), 1) << l.kind;  // nothing shifted
      EXPECT_EQ(ws.ymax, 50) << l.kind;
    }
  }
}

TEST_F(TextCellsInFiles, TextsAtTheLimitAreWrittenWholeAndComeBackByteForByte) {
  for (const Limit& l : limits()) {
    editors::begin("out.dat<Enter>");
    for (char* text : {ws.title, ws.xlabel, ws.ylabel, ws.plbl[0], ws.plbl[9]}) std::strcpy(text, l.full.c_str());
    ASSERT_TRUE(writefile()) << l.kind;
    const std::string written = files::slurp("out.dat");
    const std::vector<std::string> rows = files::lines(written);
    EXPECT_EQ(rows[0], l.full) << l.kind;
    EXPECT_EQ(rows[3], "20 , " + l.full) << l.kind;
    EXPECT_EQ(rows[10], l.full + ",0") << l.kind;
    editors::begin("again.dat<Enter>");
    ASSERT_EQ(loadfile("out.dat"), nullptr) << l.kind;
    EXPECT_EQ(ws.title, l.full) << l.kind;
    EXPECT_EQ(ws.plbl[9], l.full) << l.kind;
    ASSERT_TRUE(writefile()) << l.kind;
    EXPECT_EQ(files::slurp("again.dat"), written) << l.kind;
  }
}

TEST(TextCells, SettextCutsAtTheLimitNeverInsideACharacter) {
  for (const Limit& l : limits()) {
    EXPECT_EQ(text_end(l.full), l.full.size()) << l.kind;
    EXPECT_EQ(text_end(l.full + l.past), l.full.size()) << l.kind;
    char to[TEXT_SIZE];
    settext(to, l.full + l.past + l.full);
    EXPECT_EQ(to, l.full) << l.kind;
  }
  EXPECT_EQ(text_end(""), 0u);
  // a mark after the 49th cell stays with its character
  EXPECT_EQ(text_end(std::string(49, 'a') + "\u0301b"), 51u);
}

}  // namespace
