// The braille fallback: dots of the shapes only, and the texts as characters
// placed in their rows without covering or passing one another.
#include "platform/console/braille.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/graphics.h"
#include "support/canvas.h"

namespace {

std::string screen_text(const console::Screen& s) {
  std::string out;
  for (int r = 0; r < console::ROWS; ++r) {
    std::string line = console::row_text(s, r + 1);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

std::string repeat(const std::string& cell, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += cell;
  return out;
}

void start() {
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
}

TEST(Braille, KeepsOnePixelLines) {
  start();
  line(0, 100, 639, 100);  // dot row 20: cell row 5, top dots
  line(639, 0, 639, 479);  // dot column 159: right dots of column 79
  line(4, 479, 4, 479);    // bottom right dot of cell (0, 24)
  closegraph();
  const console::Screen s = console::braille::render(graphics::drawing());
  EXPECT_EQ(console::row_text(s, 1), repeat(" ", 79) + "⢸");
  EXPECT_EQ(console::row_text(s, 6), repeat("⠉", 79) + "⢹");
  EXPECT_EQ(console::row_text(s, 25), "⢀" + repeat(" ", 78) + "⢸");
  EXPECT_EQ(s.cells[0][0].fg, 15);
  EXPECT_EQ(s.cells[0][0].bg, 0);
}

// Texts above and below the frame get rows of their own, in the plot's
// order (title below the x label); texts move into the screen rather than
// being cut, and down past a text in their way rather than over it, a marker
// and its label in the same row together; a text off the drawing stays off.
// The dots under a text give way to it, blanks around it leave them.
TEST(Braille, TextsKeepTheirRowsOrderAndCharacters) {
  start();
  canvas::draw_frame();
  outtextxy(149, 449, " 20.00");
  outtextxy(605, 449, " 60.00");
  outtextxy(347, 460, "x axis");
  outtextxy(345, 470, "The Title");
  outtextxy(0, 0, "y label");
  outtextxy(-100, 100, "off");
  outtextxy(600, 9000, "below");
  outtextxy(630, 300, "long text");
  outtextxy(8, 200, " a b ");
  line(280, 144, 400, 144);
  outtextxy(300, 140, "XXXXXXXX");
  outtextxy(544, 36, "first");
  outtextxy(544, 40, "second");
  outtextxy(524, 52, "+");
  outtextxy(544, 52, "third");
  closegraph();
  EXPECT_EQ(screen_text(console::braille::render(graphics::drawing())), R"(y label
        ⡏⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⢹
        ⡇                                                           first      ⢸
        ⡇                                                           second     ⢸
        ⡇                                                         + third      ⢸
        ⡇                                                                      ⢸
        ⡇                                                                      ⢸
        ⡇                          ⠒⠒⠒XXXXXXXX⠒⠒⠒⠒⠂                            ⢸
        ⡇                                                                      ⢸
        ⡇                                                                      ⢸
  a b   ⡇                                                                      ⢸
        ⡇                                                                      ⢸
        ⡇                                                                      ⢸
        ⡇                                                                      ⢸
        ⡇                                                                      ⢸
        ⡇                                                              long text
        ⡇                                                                      ⢸
        ⡇                                                                      ⢸
        ⡇                                                                      ⢸
        ⡇                                                                      ⢸
        ⡇                                                                      ⢸
        ⣇⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣸
                    20.00                                                  60.00
                                           x axis
                                           The Title
)");
}

// On a screen wider, for the drawing, than its 80 columns (a letterboxed
// plot), characters are wider than the drawing's: a text that stops short of
// a line in the drawing moves left over blank cells rather than cover it, and
// is cut only where no blank is left; a text with room, or one that covers
// the line in the drawing too, stays as it was.
TEST(Braille, WideTextsKeepOffTheLinesTheyStopShortOf) {
  start();
  line(128, 15, 128, 445);       // column 13 of 768 / 80 = 9.6 pixels
  line(703, 15, 703, 445);       // column 73
  line(300, 200, 300, 200);      // column 31
  line(318, 300, 318, 300);      // a legend marker
  outtextxy(64, 96, "3.5e+06");  // ends at 120, before the frame
  outtextxy(80, 196, "2e+06");   // room enough
  outtextxy(328, 296, "Temperature of the sample (°C) in the long run");
  outtextxy(136, 196, "cut before the dot");  // no blank left of it
  outtextxy(600, 396, "over the border");     // covers it in the drawing too
  closegraph();
  graphics::Drawing d = graphics::drawing();
  d.width = 768;
  const std::string screen = screen_text(console::braille::render(d));
  for (const char* row :
       {"\n      3.5e+06⡇ ", "\n        2e+06⡇cut before the do⠂ ", "⠄Temperature of the sample (°C) in the l⡇\n",
        "⡇                                                 over the border\n"})
    EXPECT_NE(screen.find(row), std::string::npos) << row << "\n" << screen;
}

}  // namespace
