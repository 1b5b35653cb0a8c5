// Keyboard input: breads, geti and the answers of the dialogues.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/keyscript.h"
#include "src/frame/input.h"
#include "support/harness.h"

namespace {

std::string line(const std::string& keys, int leng = 20) {
  harness::start(keys);
  char buf[80] = "garbage";
  breads(buf, leng);
  return buf;
}

struct LineCase {
  const char* keys;
  const char* text;
  size_t left;  // keys not consumed
};

TEST(Breads, EndsAndStoresAsTyped) {
  const LineCase cases[] = {
      {"abc<Enter>", "abc", 0},
      {"ab<BS>c<Enter>", "ac", 0},
      {"<BS>x<Enter>", "x", 0},            // a first backspace stores nothing
      {"  my title,next", "my title", 4},  // leading blanks dropped, comma ends
      {",; <Enter>a;", "a", 0},            // leading separators skipped
      {"a b  <Enter>", "a b  ", 0},        // inner and trailing blanks kept
      {"<C-c>rest", "", 4},                // Ctrl-C first: empty
      {" <C-c>x<Enter>", "", 2},           // Ctrl-C later cancels too
      {"ab<Esc>x<Enter>", "", 2},          // and so does Esc, at any point
      {"<Esc>", "", 0},
      {"ab<LF>", "ab", 0},
      // a line is text: control and extended keys are dropped with a bell
      {"ab<Left>c<Tab>d<C-d><F1>\x1c<C-z><Enter>", "abcd", 0},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(line(c.keys), c.text) << c.keys;
    EXPECT_EQ(harness::keys_left(), c.left) << c.keys;
  }
}

struct BoundCase {
  const char* keys;
  int leng;
  const char* text;
  int bells;  // keys dropped because they no longer fit
};

// The line the keys give, the bells they rang, and nothing of them left for
// the next input.
void expect_bounded(const BoundCase& c) {
  EXPECT_EQ(line(std::string(c.keys) + "next<Enter>", c.leng), c.text) << c.keys;
  EXPECT_EQ(harness::bells(), c.bells) << c.keys;
  char rest[22];
  breads(rest, 20);
  EXPECT_STREQ(rest, "next") << c.keys << ": a key spilled into the next input";
}

TEST(Breads, KeysPastTheBoundAreDroppedWithABellUntilTheEndKey) {
  const BoundCase cases[] = {
      {"abcdefghijklmnopqrstuVW<Enter>", 20, "abcdefghijklmnopqrstu", 2},
      {"abcdefghijklmnopqrstu<Enter>", 20, "abcdefghijklmnopqrstu", 0},
      {"abcdefghijklmnopqrstuV<BS>W<Enter>", 20, "abcdefghijklmnopqrstW", 1},  // a backspace makes room
      {"ab<BS><BS>cdefghijklmnopqrstuvwXY<Enter>", 20, "cdefghijklmnopqrstuvw", 2},
      {"abc,", 1, "ab", 1},      // a comma still ends it
      {"aü<Enter>", 1, "a", 1},  // never half a character
      {"aéü<Enter>", 2, "aé", 1},
      {"€x<Enter>", 2, "€", 1},
      {"ab<Left><Enter>", 2, "ab", 1},  // an extended key: a bell
  };
  for (const BoundCase& c : cases) expect_bounded(c);
}

// A field's entry also ends its text at a number of screen cells: a wide
// character takes two, a combining mark none, and the bytes still bound it.
TEST(Breadentry, KeysPastTheCellsAreDroppedWithABell) {
  struct CellCase {
    const char* keys;
    int leng, cells;
    const char* text;
    int bells;
  };
  const CellCase cases[] = {
      {"abcd<Enter>", 20, 3, "abc", 1},
      {"温a<Enter>", 20, 3, "温a", 0},
      {"a温b<Enter>", 20, 3, "a温", 1},
      {"ab温c<Enter>", 20, 3, "abc", 1},  // the wide character would take cells 3 and 4
      {"温温<Enter>", 20, 3, "温", 1},
      {"a温<BS>bc<Enter>", 20, 3, "abc", 0},  // a backspace frees the cells
      {"e\u0301e\u0301e\u0301\u0301<Enter>", 20, 3, "e\u0301e\u0301e\u0301\u0301", 0},
      {"a\u0301\u0301\u0301<Enter>", 4, 3, "a\u0301\u0301", 1},  // 5 bytes hold two marks
      {"温温<Tab>", 20, 4, "温温", 0},
  };
  for (const CellCase& c : cases) {
    harness::start(c.keys);
    char buf[24] = "garbage";
    breadentry(buf, c.leng, c.cells);
    EXPECT_STREQ(buf, c.text) << c.keys;
    EXPECT_EQ(harness::bells(), c.bells) << c.keys;
  }
}

TEST(Breads, StoresTypedCharactersAsUtf8AndEchoesThem) {
  harness::start("Grüße ü<BS>€.dat<Enter>");
  console::window(1, 2, 80, 25);
  console::cputs("name : ");
  char buf[22];
  breads(buf, 20);
  EXPECT_STREQ(buf, "Grüße €.dat");
  EXPECT_EQ(harness::row(2), "name : Grüße €.dat");
}

TEST(Breads, TakesAPasteAsTypedAndDropsWhatIsLeftAfterTheEndKey) {
  harness::start("<Paste>  my name, and more</Paste>x");
  char buf[22];
  breads(buf, 20);
  EXPECT_STREQ(buf, "my name");
  EXPECT_EQ(console::getch(), 'x');  // the rest of the paste went, with one bell
  EXPECT_EQ(harness::bells(), 1);
}

// Of a paste, the refused keys ring once: a line that is full takes nothing
// more of it, its line breaks included, so only typed keys end the entry.
TEST(Breads, APasteThatDoesNotFitRingsOnceAndSpillsNothing) {
  const BoundCase cases[] = {
      {"<Paste>abcdefg</Paste><Enter>", 3, "abcd", 1},
      {"<Paste>abcdefg<Enter>hij,k</Paste><BS>z<Enter>", 3, "abcz", 1},
      {"<Paste>a<Tab>b<C-d>c<Left>d</Paste><Enter>", 20, "abcd", 1},
      {"<Paste>a<Tab>bcdef</Paste><Tab><Enter>", 2, "abc", 2},  // the typed Tab rings on its own
  };
  for (const BoundCase& c : cases) expect_bounded(c);
}

// A key source that drops the rest of a paste itself, as the terminal does:
// the console asks it once a paste, saying whether the bell has rung.
class Dropping : public console::KeySource {
 public:
  explicit Dropping(const std::string& script) {
    std::string error;
    EXPECT_TRUE(console::keyscript::parse(script, keys_, error)) << error;
  }
  int next_key() override {
    if (next_ == keys_.size()) throw console::KeysExhausted{};
    return keys_[next_++];
  }
  void drop_paste(bool rang) override {
    asked.push_back(rang);
    while (next_ < keys_.size() && (keys_[next_] & console::PASTED) && !(keys_[next_] & console::PASTE_START)) ++next_;
  }
  std::vector<bool> asked;

 private:
  std::vector<int> keys_;
  size_t next_ = 0;
};

TEST(Console, TheKeySourceDropsTheRestOfAPaste) {
  struct Case {
    const char* keys;
    bool entry;  // read by breads, else by getch
    const char* text;
    std::vector<bool> asked;
    int bells;  // rung by the console
  };
  const Case cases[] = {
      {"<Paste>abc</Paste>k", false, "k", {true}, 1},
      {"<Paste>abcdef</Paste><Enter>k", true, "abc", {true}, 1},
      {"<Paste>ab<Enter>cd</Paste>k", true, "ab", {false}, 0},  // the source rings for cd
      {"<Paste>ab<Enter></Paste>k", true, "ab", {false}, 0},
      {"ab<Enter>k", true, "ab", {}, 0},
  };
  for (const Case& c : cases) {
    harness::start("");
    Dropping source(c.keys);
    console::set_keys(&source);
    char buf[22] = "";
    if (c.entry) {
      breads(buf, 2);
    } else {
      buf[0] = static_cast<char>(console::getch());
      buf[1] = '\0';
    }
    EXPECT_STREQ(buf, c.text) << c.keys;
    EXPECT_EQ(source.asked, c.asked) << c.keys;
    EXPECT_EQ(harness::bells(), c.bells) << c.keys;
    if (c.entry) {
      EXPECT_EQ(console::getch(), 'k') << c.keys;
    }
    console::set_keys(nullptr);
  }
}

// At a file name only Esc cancels; Ctrl-C is the empty name.
TEST(Breadname, EscCancelsAndCtrlCIsTheEmptyName) {
  struct Case {
    const char* keys;
    bool given;
    const char* name;
  };
  const Case cases[] = {
      {"<Esc>", false, ""},  {"ab<Esc>", false, ""},         {"<C-c>", true, ""},
      {"ab<C-c>", true, ""}, {"<Enter>x<Enter>", true, "x"},
  };
  for (const Case& c : cases) {
    harness::start(c.keys);
    char buf[22] = "garbage";
    EXPECT_EQ(breadname(buf, 20), c.given) << c.keys;
    EXPECT_STREQ(buf, c.name) << c.keys;
  }
}

TEST(Console, APasteOutsideATextEntryIsDroppedWithOneBell) {
  harness::start("<Paste>wh<Up>o</Paste>k<Paste>ab</Paste><Paste>c</Paste>");
  EXPECT_EQ(console::getch(), 'k');
  EXPECT_EQ(harness::bells(), 1);
  EXPECT_THROW(console::getch(), console::KeysExhausted);
  EXPECT_EQ(harness::bells(), 3);  // one for each paste
}

TEST(Breads, BackspaceClearsTheRestOfTheRow) {
  harness::start("abc<BS><Enter>");
  console::window(1, 2, 80, 25);
  console::cputs("name : ");
  char buf[22];
  breads(buf, 20);
  EXPECT_EQ(harness::row(2), "name : ab");
}

TEST(Geti, DigitsAndOthers) {
  const std::pair<const char*, int> cases[] = {{"7", 7}, {"0", 0},       {"9", 9},      {"x", 0},
                                               {"-", 0}, {"<Enter>", 0}, {"<Down>", 0}, {"<F1>", 0}};
  for (auto [keys, value] : cases) {
    harness::start(std::string(keys) + "q");
    EXPECT_EQ(geti(), value) << keys;
    EXPECT_EQ(console::getch(), 'q') << keys << ": the whole key is read";
  }
}

TEST(Asknumber, ConvertsTheLeadingNumber) {
  const std::pair<const char*, double> cases[] = {
      {"1.5e2<Enter>", 150.0},
      {"abc<Enter>", 0.0},
      {"12abc<Enter>", 12.0},
      {"-.5<Enter>", -0.5},
      {"  +3<Enter>", 3.0},
      {"1e<Enter>", 1.0},
      {"0x10<Enter>", 0.0},
      {"<Enter>", 1.0},  // a leading Enter is skipped
      {"1700000060.5<Enter>", 1700000060.5},
  };
  for (auto [keys, value] : cases) {
    harness::start(keys + std::string("1<Enter>"));
    double got = 7.0;
    EXPECT_TRUE(asknumber("? ", got)) << keys;
    EXPECT_EQ(got, value) << keys;
  }
}

TEST(Asknumber, RefusesWhatIsNoFiniteDoubleAndAsksAgainUntilCancelled) {
  harness::start("1e309<Enter>nan<Enter>-inf<Enter>2.5<Enter>");
  console::window(1, 2, 80, 25);
  double got = 7.0;
  EXPECT_TRUE(asknumber("\nA : ", got));
  EXPECT_EQ(got, 2.5);
  EXPECT_EQ(harness::row(3), "A : 1e309");
  EXPECT_EQ(harness::row(4), " not taken: beyond +-1.8e308 or not finite");
  EXPECT_EQ(harness::row(5), "A : nan");
  EXPECT_EQ(harness::row(9), "A : 2.5");
  for (const char* cancel : {"<Esc>", "<C-c>", "1.5<Esc>", "1e309<Enter><Esc>"}) {
    harness::start(cancel);
    got = 7.0;
    EXPECT_FALSE(asknumber("A : ", got)) << cancel;
    EXPECT_EQ(harness::keys_left(), 0u) << cancel;
  }
}

TEST(Askdigit, DigitsOthersAndCancel) {
  // Every other key rings the bell and the prompt waits.
  for (auto [keys, value, bells] : {std::tuple{"7", 7, 0}, {"x7", 7, 1}, {"<Enter>q<Down>0", 0, 3}}) {
    harness::start(keys);
    int got = -1;
    EXPECT_TRUE(askdigit(got)) << keys;
    EXPECT_EQ(got, value) << keys;
    EXPECT_EQ(harness::bells(), bells) << keys;
    EXPECT_EQ(harness::keys_left(), 0u) << keys;
  }
  for (const char* keys : {"<Esc>", "<C-c>", "x<Esc>"}) {
    harness::start(keys);
    int got = -1;
    EXPECT_FALSE(askdigit(got)) << keys;
  }
}

}  // namespace
