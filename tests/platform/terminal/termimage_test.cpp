// Terminal images: the replies parser and the protocol choice, the preview
// image for the terminal's cells, and the sixel, kitty and iTerm2 encodings.
#include "platform/terminal/termimage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics/png.h"
#include "support/canvas.h"

namespace {

using terminal::image::Protocol;

// A terminal reports height before width, while the fields hold width first: "\x1b[6;20;10t" means
// cells 10 wide and 20 high, and "\x1b[4;480;800t" a window of 800 x 480 pixels. The device
// attributes, "\x1b[?" up to "c", give da1, and a 4 among them gives sixel.
TEST(TermImage, ParsesTerminalReplies) {
  struct Case {
    const char* name;
    std::string bytes;
    // The first parameter of the device attributes is the terminal's class, so "?4;6c" must leave
    // sixel false while "?62;4c" sets it. da1 needs the closing "c": the cut off case keeps its
    // cell size but has no da1.
    bool kitty, da1, sixel;
    // Zero means unknown. A report that is short, zero or out of range leaves both numbers of its
    // pair at zero, never just one of them.
    int cell_w, cell_h, win_w, win_h;
  };
  const Case cases[] = {
      {"xterm -ti vt340", "\x1b[6;20;10t\x1b[4;480;800t\x1b[?63;1;2;4;6;9;15;22c", false, true, true, 10, 20, 800, 480},
      {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;18;9t\x1b[4;450;720t\x1b[?62;c", true, true, false, 9, 18, 720, 450},
      {"kitty refuses", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;4c", false, true, true, 0, 0, 0, 0},
      {"plain vt100", "\x1b[?1;2c", false, true, false, 0, 0, 0, 0},
      {"class 4 is not sixel", "\x1b[?4;6c", false, true, false, 0, 0, 0, 0},
      {"no parameters", "\x1b[?c", false, true, false, 0, 0, 0, 0},
      {"window size only", "\x1b[4;600;960t\x1b[?65;1;9c", false, true, false, 0, 0, 960, 600},
      {"nothing", "", false, false, false, 0, 0, 0, 0},
      {"typed keys around", "ab\x1b[Ac\x1b[?64;4c\r", false, true, true, 0, 0, 0, 0},
      {"cut off before the end", "\x1b[6;20;10t\x1b[?63;4", false, false, false, 10, 20, 0, 0},
      {"unterminated kitty", "\x1b_Gi=31;OK", false, false, false, 0, 0, 0, 0},
      {"zero sizes ignored", "\x1b[6;0;0t\x1b[4;0;5t", false, false, false, 0, 0, 0, 0},
      {"short size reply", "\x1b[6;20t", false, false, false, 0, 0, 0, 0},
      {"huge numbers ignored", "\x1b[6;99999999999999999999;10t", false, false, false, 0, 0, 0, 0},
      // Cells up to 64 x 128 and windows up to 16384 pixels, nothing beyond.
      {"cells 9999 x 9999", "\x1b[6;9999;9999t\x1b[?62;4c", false, true, true, 0, 0, 0, 0},
      {"largest cells", "\x1b[6;128;64t", false, false, false, 64, 128, 0, 0},
      {"cells one too wide", "\x1b[6;128;65t", false, false, false, 0, 0, 0, 0},
      {"cells one too high", "\x1b[6;129;64t", false, false, false, 0, 0, 0, 0},
      {"largest window", "\x1b[4;16384;16384t", false, false, false, 0, 0, 16384, 16384},
      {"window too wide", "\x1b[4;500;16385t", false, false, false, 0, 0, 0, 0},
      {"lone escapes", "\x1b\x1b[\x1b[?\x1b", false, false, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const terminal::image::Replies r = terminal::image::parse_replies(c.bytes);
    EXPECT_EQ(r.kitty, c.kitty) << c.name;
    EXPECT_EQ(r.da1, c.da1) << c.name;
    EXPECT_EQ(r.sixel, c.sixel) << c.name;
    EXPECT_EQ(r.cell_w, c.cell_w) << c.name;
    EXPECT_EQ(r.cell_h, c.cell_h) << c.name;
    EXPECT_EQ(r.win_w, c.win_w) << c.name;
    EXPECT_EQ(r.win_h, c.win_h) << c.name;
  }
}

TEST(TermImage, PrefersKittyThenSixelThenItermThenText) {
  struct Case {
    terminal::image::Replies replies;
    bool iterm;
    Protocol protocol;
    int cell_w, cell_h;
  };
  // With both protocols offered, and the iTerm flag set in its case too, kitty has to win; the
  // cell size reported by the terminal is taken over unchanged.
  terminal::image::Replies both;
  both.kitty = both.sixel = true;
  both.cell_w = 9;
  both.cell_h = 18;
  terminal::image::Replies sixel;
  sixel.sixel = true;
  // No cell size here, so it has to be derived from the window: 800 / 80 columns is 10 and 500 /
  // 25 rows is 20.
  sixel.win_w = 800;
  sixel.win_h = 500;
  const Case cases[] = {
      {both, true, Protocol::Kitty, 9, 18},
      {sixel, true, Protocol::Sixel, 10, 20},  // cells from the window size / 80 x 25
      {{}, true, Protocol::Iterm, 0, 0},
      {{}, false, Protocol::Text, 0, 0},
  };
  for (const Case& c : cases) {
    const terminal::image::TermInfo info = terminal::image::interpret(c.replies, c.iterm, 80, 25);
    EXPECT_EQ(info.protocol, c.protocol);
    EXPECT_EQ(info.cell_w, c.cell_w);
    EXPECT_EQ(info.cell_h, c.cell_h);
  }
  // With zero columns and rows there is nothing to divide the window size by, so the cell width
  // stays 0 instead of the 10 found above.
  EXPECT_EQ(terminal::image::interpret(sixel, false, 0, 0).cell_w, 0) << "no window size in cells: cell size unknown";
}

// Whatever the terminal replies, the cells stay within 64 x 128 and the
// preview within 4096 x 4096.
TEST(TermImage, RepliesCannotMakeAHugePreview) {
  struct Case {
    const char* bytes;
    int cell_w, cell_h;
  };
  // Each case runs through the parser and then interpret, for 80 x 25 cells. The derived size is
  // rounded down and limited as well: 3072 / 25 is 122.88 and becomes 122, and 5120 / 80 is just
  // the permitted 64, but 16384 / 80 gives 204, too wide, so both numbers are dropped.
  const Case cases[] = {
      {"\x1b[6;9999;9999t\x1b[?62;4c", 0, 0},
      {"\x1b[6;9999;9999t\x1b[4;500;800t\x1b[?62;4c", 10, 20},  // the window size still counts
      {"\x1b[4;16384;16384t\x1b[?62;4c", 0, 0},                 // 204 x 655 cells
      {"\x1b[4;3072;5120t\x1b[?62;4c", 64, 122},
  };
  for (const Case& c : cases) {
    const terminal::image::TermInfo info =
        terminal::image::interpret(terminal::image::parse_replies(c.bytes), false, 80, 25);
    EXPECT_EQ(info.cell_w, c.cell_w) << c.bytes;
    EXPECT_EQ(info.cell_h, c.cell_h) << c.bytes;
  }
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  line(0, 0, 639, 479);
  closegraph();
  // The largest cells would make the preview 80 * 64 = 5120 pixels wide, so the width is cut to
  // the limit, while the 24 * 128 = 3072 rows fit and stay whole.
  const graphics::Canvas largest = terminal::image::preview(graphics::drawing(), {Protocol::Sixel, 64, 128});
  EXPECT_EQ(largest.width, terminal::image::MAX_IMAGE);
  EXPECT_EQ(largest.height, 24 * 128);
}

TEST(TermImage, LetterboxKeepsTheProportionsCentred) {
  struct Case {
    int room_w, room_h, width, height;
    terminal::image::Box box;
  };
  // The smaller of the two ratios sets the scale, and half of what is left over, rounded down,
  // goes before the box. For 960 x 576 that is 576 / 480 = 1.2, a width of 768 and (960 - 768) / 2
  // = 96 at the left. For 5120 x 3072 and a 320 x 200 drawing it is 15.36, a width of 4915 and 102
  // at the left. A room or drawing without area gives an empty box.
  const Case cases[] = {
      {640, 480, 640, 480, {0, 0, 640, 480}},
      {960, 576, 640, 480, {96, 0, 768, 576}},  // wide room: bars left and right
      {480, 312, 640, 480, {32, 0, 416, 312}},  // xterm's 6 x 13 cells
      {640, 600, 640, 480, {0, 60, 640, 480}},  // tall room: bars above and below
      {641, 480, 640, 480, {0, 0, 640, 480}},   // one odd pixel stays on the right
      {4096, 3072, 640, 480, {0, 0, 4096, 3072}},
      {5120, 3072, 320, 200, {102, 0, 4915, 3072}},  // another drawing's proportions
      {0, 480, 640, 480, {0, 0, 0, 0}},
      {640, 480, 0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const terminal::image::Box b = terminal::image::letterbox(c.room_w, c.room_h, c.width, c.height);
    EXPECT_EQ(b.x, c.box.x) << c.room_w << " x " << c.room_h;
    EXPECT_EQ(b.y, c.box.y) << c.room_w << " x " << c.room_h;
    EXPECT_EQ(b.width, c.box.width) << c.room_w << " x " << c.room_h;
    EXPECT_EQ(b.height, c.box.height) << c.room_w << " x " << c.room_h;
  }
}

TEST(TermImage, ParsesTheGraphicsOption) {
  // Starts with a value so that "auto" is seen to clear it: an empty optional stands for leaving
  // the choice to detection, which differs from choosing Text.
  std::optional<Protocol> choice = Protocol::Kitty;
  EXPECT_TRUE(terminal::image::parse_choice("auto", choice));
  EXPECT_FALSE(choice.has_value());
  const std::pair<const char*, Protocol> names[] = {
      {"sixel", Protocol::Sixel}, {"kitty", Protocol::Kitty}, {"iterm", Protocol::Iterm}, {"text", Protocol::Text}};
  for (const auto& [name, protocol] : names) {
    EXPECT_TRUE(terminal::image::parse_choice(name, choice)) << name;
    EXPECT_EQ(choice, protocol) << name;
  }
  // Names must match exactly, so another case, a trailing blank or an empty string is refused, as
  // is a null pointer below.
  for (const char* bad : {"", "Sixel", "kitty ", "png"})
    EXPECT_FALSE(terminal::image::parse_choice(bad, choice)) << bad;
  EXPECT_FALSE(terminal::image::parse_choice(nullptr, choice));
}

TEST(TermImage, DetectAnswersTextWithoutATerminal) {
  const terminal::image::TermInfo info = terminal::image::detect(-1, -1, 150);
  EXPECT_EQ(info.protocol, Protocol::Text);
}

// Inside tmux or screen the probe holds no APC string, which they would take
// for the window's title; elsewhere the kitty query comes first. Device
// attributes end both.
TEST(TermImage, TheProbeAsksAMultiplexerNothingThatBecomesATitle) {
  EXPECT_EQ(terminal::image::queries(true).find("\x1b_"), std::string::npos);
  // rfind with position 0 can match only at the very start, so this checks the prefix.
  EXPECT_EQ(terminal::image::queries(false).rfind("\x1b_G", 0), 0u);
  for (bool multiplexer : {true, false}) {
    const std::string q = terminal::image::queries(multiplexer);
    // Terminals commonly answer the device attributes request even when they ignore the others. As
    // it comes last, its reply tells that no answer to the earlier queries is still to be
    // expected.
    EXPECT_EQ(q.substr(q.size() - 3), "\x1b[c");
  }
  struct Case {
    // A null pointer means that the variable is unset for the case, which is not the same as set
    // to an empty string.
    const char *tmux, *sty, *term;
    bool multiplexer;
  };
  const Case cases[] = {
      {"/tmp/tmux-0/default,1,0", nullptr, "xterm-256color", true},
      {nullptr, "123.pts-0", "xterm", true},
      {nullptr, nullptr, "screen-256color", true},
      {nullptr, nullptr, "tmux-256color", true},
      {nullptr, nullptr, "xterm-kitty", false},
      {nullptr, nullptr, nullptr, false},
  };
  // The order must match that of the values array in the loop below, since both are indexed
  // together.
  const char* names[] = {"TMUX", "STY", "TERM"};
  std::string saved[3];
  bool had[3];
  // The values are copied because the pointer from getenv may not outlive the setenv calls below,
  // and had keeps an unset variable apart from an empty one.
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(names[i]);
    had[i] = v != nullptr;
    saved[i] = v ? v : "";
  }
  for (const Case& c : cases) {
    const char* values[] = {c.tmux, c.sty, c.term};
    for (int i = 0; i < 3; ++i) values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
    // EXPECT rather than ASSERT: a failed ASSERT would return at once and leave the changed
    // environment to the tests that follow.
    EXPECT_EQ(terminal::image::multiplexer_environment(), c.multiplexer) << (c.term ? c.term : "no TERM");
  }
  for (int i = 0; i < 3; ++i) had[i] ? setenv(names[i], saved[i].c_str(), 1) : unsetenv(names[i]);
}

// A 640 x 480 drawing with the full plot's frame, some one-pixel lines and a text.
const graphics::Drawing& plot_like() {
  // Built on the first call and then shared. The lambda returns by value, so the drawing is a copy
  // that later initgraph calls in other tests do not change.
  static const graphics::Drawing drawing = [] {
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    canvas::draw_frame();
    line(70, 400, 600, 30);
    setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
    line(70, 200, 600, 201);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    outtextxy(149, 449, "20");
    closegraph();
    return graphics::drawing();
  }();
  return drawing;
}

// The longest run of lit pixels in row y.
int longest_run(const graphics::Canvas& c, int y) {
  int best = 0, run = 0;
  for (int x = 0; x < c.width; ++x) {
    // An unlit pixel starts the count anew. The best is updated at each pixel, so a run that
    // reaches the right edge counts too, and a dark row gives 0.
    run = c.at(x, y) ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

// The preview fills the 80 x 24 cells, black, the plot in its middle in its
// own proportions: the exact raster at whole scales, else the vector rendering.
TEST(TermImage, PreviewIsTheExactRasterAtWholeScalesElseTheVectorRendering) {
  const graphics::Drawing& d = plot_like();
  const graphics::Canvas exact = graphics::rasterize(d);
  struct Case {
    int cell_w, cell_h, width, height;
    terminal::image::Box plot;
    int times;  // 0: the vector rendering
  };
  // The size is 80 x 24 cells: 6 x 13 gives 480 x 312, too small for the 640 x 480 raster, so the
  // vector rendering fills the letterbox. Cells of 12 x 24 give 960 x 576, where a letterbox would
  // scale by 1.2, but the raster is used once and centred: (960 - 640) / 2 = 160 and (576 - 480) /
  // 2 = 48.
  const Case cases[] = {
      {6, 13, 480, 312, {32, 0, 416, 312}, 0},                                             // xterm's default font
      {8, 16, 640, 384, {64, 0, 512, 384}, 0},    {8, 20, 640, 480, {0, 0, 640, 480}, 1},  // holds it once
      {12, 24, 960, 576, {160, 48, 640, 480}, 1},  // still only once, in the middle
      {16, 40, 1280, 960, {0, 0, 1280, 960}, 2},  {0, 0, 640, 480, {0, 0, 640, 480}, 1},  // cell size unknown
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cells " << c.cell_w << " x " << c.cell_h);
    const graphics::Canvas out = terminal::image::preview(d, {Protocol::Sixel, c.cell_w, c.cell_h});
    ASSERT_EQ(out.width, c.width);
    ASSERT_EQ(out.height, c.height);
    const auto inside = [&](int x, int y) {
      return x >= c.plot.x && x < c.plot.x + c.plot.width && y >= c.plot.y && y < c.plot.y + c.plot.height;
    };
    for (int y = 0; y < out.height; ++y) {
      for (int x = 0; x < out.width; ++x) {
        if (!inside(x, y)) {
          ASSERT_EQ(out.at(x, y), 0) << "outside the plot at " << x << "," << y;
        }
      }
    }
    if (c.times > 0) {
      // Integer division maps each block of times x times output pixels to one raster pixel: at
      // twice the size, columns 6 and 7 both come from column 3.
      for (int y = 0; y < c.plot.height; ++y)
        for (int x = 0; x < c.plot.width; ++x)
          ASSERT_EQ(out.at(c.plot.x + x, c.plot.y + y), exact.at(x / c.times, y / c.times)) << x << "," << y;
      continue;
    }
    // The frame's top and bottom edges are unbroken rows of the scaled width.
    const int frame = (639 - 65) * c.plot.width / 640;
    int edges = 0;
    // Adds 1 for a row with a run that long. A total of 2 means that both edges are there, each
    // one row thick, and that no other line fills a row.
    for (int y = 0; y < out.height; ++y) edges += longest_run(out, y) >= frame - 1;
    EXPECT_EQ(edges, 2);
    // The text is smoothed: grey pixels beside the white.
    EXPECT_NE(std::count(out.pixels.begin(), out.pixels.end(), 7) + std::count(out.pixels.begin(), out.pixels.end(), 8),
              0);
  }
}

// The braille preview keeps the shape too: the drawing is moved into the
// middle of a larger one of the cells' proportions, radii unchanged.
TEST(TermImage, BrailleDrawingIsLetterboxedForTheCells) {
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  line(0, 0, 639, 0);
  circle(320, 240, 50);
  closegraph();
  const graphics::Drawing& d = graphics::drawing();
  struct Case {
    int cell_w, cell_h, width, height, dx, dy;
  };
  // The room is 80 x 25 cells and the drawing grows in one direction only. Cells of 8 x 16 make
  // 640 x 400, a ratio of 1.6, so 480 rows need 768 columns and dx is (768 - 640) / 2 = 64. Cells
  // of 8 x 20 make 640 x 500, so the height grows to 500 and dy is 10.
  const Case cases[] = {
      {0, 0, 768, 480, 64, 0},  // unknown: twice as high as wide
      {8, 16, 768, 480, 64, 0},      {10, 16, 960, 480, 160, 0},
      {8, 20, 640, 500, 0, 10},       // tall cells: bars above and below
      {9999, 9999, 768, 480, 64, 0},  // implausible cells count as unknown
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cells " << c.cell_w << " x " << c.cell_h);
    const graphics::Drawing out = terminal::image::letterboxed(d, {Protocol::Text, c.cell_w, c.cell_h}, 80, 25);
    EXPECT_EQ(out.width, c.width);
    EXPECT_EQ(out.height, c.height);
    ASSERT_EQ(out.items.size(), 2u);
    const double* ends = out.points(out.items[0]);
    EXPECT_EQ(std::vector<int>(ends, ends + 4), (std::vector<int>{c.dx, c.dy, 639 + c.dx, c.dy}));
    // A circle's four numbers are its centre and two radii, so the shift applies to the first two
    // alone, unlike the line, where both ends move.
    const double* circle = out.points(out.items[1]);
    EXPECT_EQ(std::vector<int>(circle, circle + 4), (std::vector<int>{320 + c.dx, 240 + c.dy, 50, 50}));
  }
}

// Decodes base64 independently of the code under test. It stops at the first character outside the
// alphabet, normally the "=" padding, and drops leftover bits: "TQ==" gives 19 and 16, 12 bits of
// which the upper 8 are 77, "M".
std::string unbase64(const std::string& in) {
  std::string out;
  uint32_t v = 0;
  int bits = 0;
  for (char ch : in) {
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const size_t d = digits.find(ch);
    if (d == std::string::npos) break;
    // Bytes already written are shifted out at the top of v, which is harmless for an unsigned
    // type, as at most the lowest 14 bits are still needed.
    v = (v << 6) | static_cast<uint32_t>(d);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((v >> bits) & 0xFF);
    }
  }
  return out;
}

TEST(TermImage, KittySendsThePngInChunksOf4096) {
  const terminal::image::TermInfo info{Protocol::Kitty, 6, 13};
  const std::string bytes = terminal::image::encode(plot_like(), info);
  std::string payload;
  std::vector<std::string> controls;
  size_t pos = 0;
  while (pos < bytes.size()) {
    // Each chunk must start right where the last one ended, so stray bytes between them fail here.
    // The ASSERTs also end the test before a missing terminator could send pos astray.
    ASSERT_EQ(bytes.compare(pos, 3, "\x1b_G"), 0) << "at " << pos;
    const size_t semi = bytes.find(';', pos);
    const size_t end = bytes.find("\x1b\\", pos);
    ASSERT_NE(end, std::string::npos);
    controls.push_back(bytes.substr(pos + 3, semi - pos - 3));
    const std::string chunk = bytes.substr(semi + 1, end - semi - 1);
    EXPECT_LE(chunk.size(), 4096u);
    // Only the last chunk may be shorter. As 4096 is a multiple of 4, no group of four base64
    // characters is split between chunks.
    if (end + 2 < bytes.size()) {
      EXPECT_EQ(chunk.size(), 4096u);
    }
    payload += chunk;
    pos = end + 2;
  }
  ASSERT_GE(controls.size(), 1u);
  // In kitty's protocol these keys transmit and show the image, name PNG as its format, keep the
  // cursor in place and silence replies, which would otherwise arrive as input.
  EXPECT_EQ(controls.front().substr(0, 17), "a=T,f=100,C=1,q=2");
  for (size_t i = 0; i < controls.size(); ++i) {
    // The m key comes last in the controls; 1 announces another chunk and 0 completes the image.
    const std::string m = controls[i].substr(controls[i].size() - 3);
    EXPECT_EQ(m, i + 1 < controls.size() ? "m=1" : "m=0") << "chunk " << i;
  }
  // The decoder stops at padding, so this also shows that the PNG was encoded as one stream and
  // then cut, not chunk by chunk.
  EXPECT_EQ(unbase64(payload), graphics::png::encode(terminal::image::preview(plot_like(), info)));
  EXPECT_EQ(terminal::image::erase(info), "\x1b_Ga=d,d=A,q=2\x1b\\");
}

TEST(TermImage, ChunkingSplitsAtExactly4096) {
  // A canvas whose PNG is large: noise does not compress.
  graphics::Canvas noise;
  noise.width = 400;
  noise.height = 300;
  uint32_t seed = 1;
  for (int i = 0; i < noise.width * noise.height; ++i) {
    // A fixed seed makes the noise the same on each run. The top four bits are used because the
    // low bits of such a generator repeat quickly, and they give the colours 0 to 15.
    seed = seed * 1664525u + 1013904223u;
    noise.pixels.push_back(static_cast<uint8_t>(seed >> 28));
  }
  const std::string bytes = terminal::image::encode(noise, Protocol::Kitty);
  // Base64 turns each started group of 3 bytes into 4 characters. The chunk count rounds up
  // likewise: 4096 characters take one chunk, 4097 take two.
  const size_t base64_size = (graphics::png::encode(noise).size() + 2) / 3 * 4;
  const size_t chunks = (base64_size + 4095) / 4096;
  // More than two chunks ensures that there is one in the middle, neither first nor last.
  ASSERT_GT(chunks, 2u);
  size_t starts = 0;
  // Base64 has no escape character, so the introducer cannot turn up inside a payload and each
  // match is one chunk.
  for (size_t p = bytes.find("\x1b_G"); p != std::string::npos; p = bytes.find("\x1b_G", p + 1)) ++starts;
  EXPECT_EQ(starts, chunks);
}

TEST(TermImage, ItermAndSixelFrameTheImage) {
  const terminal::image::TermInfo iterm{Protocol::Iterm, 8, 16};
  const std::string png_bytes = graphics::png::encode(terminal::image::preview(plot_like(), iterm));
  // The size is that of the PNG itself, not of its longer base64 text; 640 x 384 comes from 80 x
  // 24 cells of 8 x 16.
  const std::string head = "\x1b]1337;File=inline=1;size=" + std::to_string(png_bytes.size()) +
                           ";width=640px;height=384px;preserveAspectRatio=1:";
  const std::string it = terminal::image::encode(plot_like(), iterm);
  ASSERT_EQ(it.substr(0, head.size()), head);
  EXPECT_EQ(it.back(), '\a');
  // The 1 taken off leaves out the closing bell.
  EXPECT_EQ(unbase64(it.substr(head.size(), it.size() - head.size() - 1)), png_bytes);
  EXPECT_EQ(terminal::image::erase(iterm), "");

  const terminal::image::TermInfo sixel{Protocol::Sixel, 8, 16};
  const std::string sx = terminal::image::encode(plot_like(), sixel);
  ASSERT_GT(sx.size(), 100u);
  EXPECT_EQ(sx.substr(0, 2), "\x1bP");
  EXPECT_EQ(sx.substr(sx.size() - 2), "\x1b\\");
  EXPECT_NE(sx.find("\"1;1;640;384"), std::string::npos) << "raster attributes of the preview's size";
  EXPECT_EQ(terminal::image::encode(plot_like(), sixel), sx) << "a second frame encodes the same";
  EXPECT_EQ(terminal::image::erase(sixel), "");

  // Text has no image encoding, and an empty drawing or canvas yields no bytes at all rather than
  // an empty frame.
  EXPECT_EQ(terminal::image::encode(plot_like(), {Protocol::Text, 8, 16}), "");
  EXPECT_EQ(terminal::image::encode(graphics::Drawing{}, sixel), "");
  EXPECT_EQ(terminal::image::encode(graphics::Canvas{}, Protocol::Sixel), "");
}

}  // namespace
