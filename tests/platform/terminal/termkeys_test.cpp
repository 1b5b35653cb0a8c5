// Terminal bytes to keys: the forms of each terminal family, reports dropped,
// UTF-8, bracketed paste, Alt+key, and sequences that arrive in pieces at
// given times.
#include "platform/terminal/termkeys.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/console/console.h"

namespace {

using console::EXTENDED;
using Keys = std::vector<int>;

constexpr int UP = EXTENDED | console::SC_UP, DOWN = EXTENDED | console::SC_DOWN, LEFT = EXTENDED | console::SC_LEFT,
              RIGHT = EXTENDED | console::SC_RIGHT, HOME = EXTENDED | console::SC_HOME,
              END = EXTENDED | console::SC_END, INS = EXTENDED | console::SC_INS, DEL = EXTENDED | console::SC_DEL,
              PGUP = EXTENDED | console::SC_PGUP, PGDN = EXTENDED | console::SC_PGDN, F1 = EXTENDED | console::SC_F1;

Keys decode(const std::string& bytes, bool piecewise = false) {
  terminal::keys::Decoder d;
  if (piecewise) {
    for (char b : bytes) d.feed(std::string(1, b), 0);
  } else {
    d.feed(bytes, 0);
  }
  Keys out;
  while (d.has_key()) out.push_back(d.take());
  return out;
}

struct Case {
  const char* bytes;
  Keys keys;
};

template <size_t N>
void check(const Case (&cases)[N]) {
  for (const Case& c : cases) {
    EXPECT_EQ(decode(c.bytes), c.keys) << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(decode(c.bytes, true), c.keys) << "byte by byte: " << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(TermKeys, CursorAndEditingKeysInEveryForm) {
  const Case cases[] = {
      // normal (CSI) form, as terminals send it without keypad-transmit mode
      {"\x1b[A\x1b[B\x1b[C\x1b[D\x1b[H\x1b[F", {UP, DOWN, RIGHT, LEFT, HOME, END}},
      // keypad-transmit (SS3) form
      {"\x1bOA\x1bOB\x1bOC\x1bOD\x1bOH\x1bOF", {UP, DOWN, RIGHT, LEFT, HOME, END}},
      // vt220 editing keys, and the rxvt/Linux console Home and End
      {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {INS, DEL, PGUP, PGDN, HOME, END, HOME, END}},
      // modifiers do not change the key
      {"\x1b[1;5A\x1b[1;2B\x1b[3;5~", {UP, DOWN, DEL}},
      // function keys: SS3 P-S, CSI ~, modified CSI P, the Linux console's ESC [ [ A-E
      {"\x1bOP\x1bOQ\x1bOR\x1bOS", {F1, F1 + 1, F1 + 2, F1 + 3}},
      {"\x1b[11~\x1b[15~\x1b[17~\x1b[21~\x1b[1;2P", {F1, F1 + 4, F1 + 5, F1 + 9, F1}},
      {"\x1b[[A\x1b[[E", {F1, F1 + 4}},
      // the keypad in application mode gives its characters
      {"\x1bOp\x1bOy\x1bOM\x1bOk\x1bOm\x1bOn", {'0', '9', 13, '+', '-', '.'}},
  };
  check(cases);
}

TEST(TermKeys, TerminalReportsAreDropped) {
  const Case cases[] = {
      {"a\x1b[?64;1;2;4;6;9;15;18;21;22cb", {'a', 'b'}},                     // primary device attributes
      {"\x1b[>41;380;0c", {}},                                               // secondary device attributes
      {"\x1b[6;20;10t\x1b[4;500;800t", {}},                                  // cell and text-area sizes
      {"\x1b[12;40R", {}},                                                   // a cursor position report
      {"\x1b_Gi=31;OK\x1b\\x", {'x'}},                                       // the kitty graphics reply
      {"\x1b]11;rgb:0000/0000/0000\a\x1b]10;rgb:ffff/ffff/ffff\x1b\\", {}},  // colour replies, BEL or ST
      {"\x1bP>|xterm(390)\x1b\\", {}},                                       // a version string
      {"\x1b[?2004;1$y\x1b[0n\x1b[I", {}},                                   // mode report, status, focus
      {"\x1b[?62", {}},                                                      // a report still arriving
  };
  check(cases);
}

TEST(TermKeys, CharactersControlKeysAndEscape) {
  const Case cases[] = {
      {"az\r\x03\x7f\b\t", {'a', 'z', 13, 3, 8, 8, 9}},  // DEL is backspace
      {"ü€😀", {0xFC, 0x20AC, 0x1F600}},
      {"\xff\x80"
       "a\xc3"
       "b",
       {'a', 'b'}},          // bytes that are no UTF-8 are dropped
      {"\xe0\x80\xaf", {}},  // overlong
  };
  check(cases);
  // Ctrl-@ sends a NUL, which would read as the first half of an extended key.
  EXPECT_EQ(decode(std::string("a\0b", 3)), (Keys{'a', 'b'}));
}

TEST(TermKeys, TheEscapeWaitIsTwiceTheRoundTripWithinBounds) {
  const std::pair<std::optional<terminal::keys::Ms>, int> cases[] = {
      {std::nullopt, 200}, {0, 50}, {25, 50}, {26, 52}, {100, 200}, {249, 498}, {250, 500}, {251, 500}, {1000, 500},
  };
  for (const auto& [round_trip, wait] : cases) EXPECT_EQ(terminal::keys::escape_wait_ms(round_trip), wait);
  terminal::keys::Decoder d;
  d.feed("\x1b", 1000);
  EXPECT_EQ(d.deadline(), 1200);  // no answer yet: 200 ms
  d.set_escape_wait(60);
  EXPECT_EQ(d.deadline(), 1060);
  d.feed("[1;", 1010);
  EXPECT_EQ(d.deadline(), 1060);  // inside a sequence: the same wait from its ESC
  d.feed("5A\x1b[200~x", 1020);
  EXPECT_EQ(d.deadline(), 2020);  // inside a paste: a second after its last byte
  d.feed("\x1bO", 1500);
  EXPECT_EQ(d.deadline(), 1560);
}

// Bytes as they come (an empty piece: time passes, expire() is called then),
// and the keys they give once all waits have run out.
struct Timed {
  const char* what;
  std::vector<std::pair<terminal::keys::Ms, std::string>> pieces;
  Keys keys;
  bool bell = false;
  int wait = 200;  // the Escape's wait
};

TEST(TermKeys, EscapeAltKeysAndLateTailsByTheirTimes) {
  const Timed cases[] = {
      {"an arrow 1 ms inside the wait", {{0, "\x1b"}, {199, "[A"}}, {UP}},
      {"an arrow at the wait's end: Escape, the tail dropped", {{0, "\x1b"}, {200, "[A"}}, {27}},
      {"expire before the wait's end does nothing", {{0, "\x1b"}, {199, ""}, {199, "[A"}}, {UP}},
      {"a tail after the Escape was given", {{0, "\x1b"}, {200, ""}, {499, "[A"}}, {27}},
      {"500 ms after the Escape: keys again", {{0, "\x1b"}, {200, ""}, {500, "[A"}}, {27, '[', 'A'}},
      {"an arrow in three pieces", {{0, "\x1b"}, {150, "["}, {199, "A"}}, {UP}},
      {"a tail in three pieces", {{0, "\x1b"}, {250, "["}, {400, "1;5"}, {449, "A"}}, {27}},
      {"a tail left open: its bytes then keys", {{0, "\x1b"}, {250, "["}, {450, "A"}}, {27, 'A'}},
      {"an SS3 tail, then a key", {{0, "\x1b"}, {300, "OAx"}}, {27, 'x'}},
      {"a key between: no tail", {{0, "\x1b"}, {250, "x"}, {300, "[A"}}, {27, 'x', '[', 'A'}},
      {"a letter after the wait is a key", {{0, "\x1b"}, {200, "w"}}, {27, 'w'}},
      {"a lone Escape after keys", {{0, "ab\x1b"}, {100, "[B"}, {2000, "\x1b"}}, {'a', 'b', DOWN, 27}},
      {"a sequence broken off", {{0, "\x1b[1;"}, {199, "5A"}, {1000, "\x1b[1;"}, {1200, "5A"}}, {UP, '5', 'A'}, true},
      {"a short wait", {{0, "\x1b"}, {49, "[A"}, {100, "\x1b"}, {150, "[A"}}, {UP, 27}, false, 50},
      {"Alt+w in one read", {{0, "\x1bw"}}, {}, true},
      {"Alt+c in two reads inside the wait", {{0, "\x1b"}, {30, "c"}}, {}, true},
      {"Alt+Up, Alt+Alt+x, Alt+Enter, Alt+Backspace, Alt+Esc",
       {{0, "\x1b\x1b[A"}, {1, "\x1b\x1bx"}, {2, "\x1b\r\x1b\x7f"}, {3, "\x1b\x1b"}},
       {},
       true},
      {"Alt+\u00fc and Alt+O, a key after them", {{0, "\x1b\u00fc\x1bO\r"}}, {13}, true},
      {"Alt and a character still arriving", {{0, "\x1b\xc3"}, {10, "\xbcy"}}, {'y'}, true},
      {"no bell for a tail", {{0, "\x1b"}, {300, "O\r"}}, {27, 13}},
      // A start of a sequence left open past the wait: one bell, and what
      // comes after it is keys (Alt+Shift+O then w is no keypad 7).
      {"Alt+Shift+O, then w", {{0, "\x1bO"}, {150, "w"}}, {'w'}, true, 50},
      {"Alt+[, then w", {{0, "\x1b["}, {150, "w"}}, {'w'}, true, 50},
      {"Alt+Shift+P, then k1", {{0, "\x1bP"}, {150, "k1"}}, {'k', '1'}, true, 50},
      {"every start, a key after the wait",
       {{0, "\x1b]"}, {60, "a"}, {100, "\x1bX"}, {160, "b"}, {200, "\x1b_"}, {260, "c"}, {300, "\x1b^"}, {360, "d"}},
       {'a', 'b', 'c', 'd'},
       true,
       50},
      {"a string that never ends", {{0, "\x1bPq#0;2;0;0;0"}, {30, "#1"}, {60, "x"}}, {'x'}, true, 50},
      {"a string complete inside the wait", {{0, "\x1bP>|xterm"}, {40, "\x1b\\y"}}, {'y'}, false, 50},
      {"the wait is counted from the ESC, not the last byte",
       {{0, "\x1b[1"}, {40, ";"}, {80, "5A"}},
       {'5', 'A'},
       true,
       50},
      {"a character left open", {{0, "\xc3"}, {300, "a"}}, {'a'}, true},
  };
  for (const Timed& c : cases) {
    terminal::keys::Decoder d;
    d.set_escape_wait(c.wait);
    bool bell = false;
    for (const auto& [at, bytes] : c.pieces) {
      if (bytes.empty()) {
        d.expire(at);
      } else {
        d.feed(bytes, at);
      }
      bell = d.take_bell() || bell;
    }
    d.expire(1000000);
    Keys keys;
    while (d.has_key()) keys.push_back(d.take());
    EXPECT_EQ(keys, c.keys) << c.what;
    EXPECT_EQ(bell, c.bell) << c.what;
    EXPECT_FALSE(d.waiting()) << c.what;
  }
}

TEST(TermKeys, BracketedPasteMarksItsKeys) {
  const int P = console::PASTED, S = console::PASTE_START;
  const Case cases[] = {
      {"a\x1b[200~hi\x1b[A\r\x1b[201~b", {'a', 'h' | P | S, 'i' | P, UP | P, 13 | P, 'b'}},
      {"\x1b[200~\x1b[201~x", {'x'}},
      {"\x1b[200~ü\x1b[201~\x1b[200~v\x1b[201~", {0xFC | P | S, 'v' | P | S}},
  };
  check(cases);
}

}  // namespace

namespace {

Keys drain(terminal::keys::Decoder& d) {
  Keys out;
  while (d.has_key()) out.push_back(d.take());
  return out;
}

}  // namespace

TEST(TermKeys, APasteWithoutItsEndEndsAfterASecondOrAtTheLimit) {
  using terminal::keys::PASTE_LIMIT;
  const int P = console::PASTED, S = console::PASTE_START;
  terminal::keys::Decoder d;
  d.feed("\x1b[200~x", 0);
  d.feed("e", 900);  // within a second of the last bytes: still the paste
  d.expire(1899);
  EXPECT_TRUE(d.waiting());
  d.expire(1900);
  EXPECT_FALSE(d.waiting());
  d.feed("n", 1950);
  EXPECT_EQ(drain(d), (Keys{'x' | P | S, 'e' | P, 'n'}));
  // A second's silence noticed only when the next bytes come.
  d.feed("\x1b[200~y", 3000);
  d.feed("z", 4000);
  EXPECT_EQ(drain(d), (Keys{'y' | P | S, 'z'}));
  // At the limit, in one read or in many, the paste is over.
  for (size_t piece : {PASTE_LIMIT + 100, size_t{4096}}) {
    terminal::keys::Decoder big;
    const std::string bytes = "\x1b[200~" + std::string(PASTE_LIMIT - 1, 'a') + "bcd";
    for (size_t at = 0; at < bytes.size(); at += piece) big.feed(bytes.substr(at, piece), 0);
    const Keys keys = drain(big);
    ASSERT_EQ(keys.size(), PASTE_LIMIT + 2);
    EXPECT_EQ(keys[PASTE_LIMIT - 1], 'b' | P);
    EXPECT_EQ(keys[PASTE_LIMIT], 'c');
    EXPECT_EQ(keys[PASTE_LIMIT + 1], 'd');
    EXPECT_FALSE(big.waiting());
  }
}

TEST(TermKeys, TheRestOfAPasteIsDroppedWithOneBell) {
  const int P = console::PASTED, S = console::PASTE_START;
  struct Case {
    const char* what;
    std::vector<std::string> before, after;  // reads before and after the drop
    bool rang;                               // the bell for the paste has rung
    Keys keys;                               // those taken first, then the rest
    bool bell;
  };
  const Case cases[] = {
      {"queued and still to come", {"\x1b[200~abc"}, {"def", "gh\x1b[201~z"}, false, {'a' | P | S, 'z'}, true},
      {"the bell rung already", {"\x1b[200~abc"}, {"def\x1b[201~z"}, true, {'a' | P | S, 'z'}, false},
      {"only what is to come", {"\x1b[200~a"}, {"bc\x1b[201~z"}, false, {'a' | P | S, 'z'}, true},
      {"nothing left: no bell", {"\x1b[200~a\x1b[201~"}, {"z"}, false, {'a' | P | S, 'z'}, false},
      {"a paste that ended, keys after it", {"\x1b[200~ab\x1b[201~xy"}, {}, false, {'a' | P | S, 'x', 'y'}, true},
      {"a later paste stays",
       {"\x1b[200~a\x1b[201~\x1b[200~"},
       {"q\x1b[201~"},
       false,
       {'a' | P | S, 'q' | P | S},
       false},
  };
  for (const Case& c : cases) {
    terminal::keys::Decoder d;
    for (const std::string& bytes : c.before) d.feed(bytes, 0);
    Keys keys{d.take()};
    d.drop_paste(c.rang);
    for (const std::string& bytes : c.after) d.feed(bytes, 0);
    for (const int key : drain(d)) keys.push_back(key);
    EXPECT_EQ(keys, c.keys) << c.what;
    EXPECT_EQ(d.take_bell(), c.bell) << c.what;
  }
}
