// The screen plot in braille, as a terminal without images shows it: the
// sample file and a legend of ten entries, every text once and in the plot's
// order, no dots left of the texts' glyphs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/console/braille.h"
#include "platform/graphics/graphics.h"
#include "src/files/datafile.h"
#include "src/plot/screenplot.h"
#include "src/workspace.h"
#include "support/harness.h"
#include "tests/support/points.h"

namespace {

// Turns the current drawing into one string of text rows, each closed by a newline. It reads
// whatever graphics::drawing() holds at that moment, so drawplot() has to come first. Rows are
// counted from 1 up to and including console::ROWS.
std::string braille_screen() {
  const console::Screen s = console::braille::render(graphics::drawing());
  std::string out;
  for (int r = 1; r <= console::ROWS; ++r) {
    std::string line = console::row_text(s, r);
    // Trailing blanks go, so the expected pictures need none at their line ends. On a blank row
    // find_last_not_of gives npos, and npos + 1 wraps round to 0: the whole row is erased and just
    // its newline stays, as in the empty line above the x axis numbers.
    out += line.erase(line.find_last_not_of(' ') + 1) + "\n";
  }
  return out;
}

// Every text of two characters or more is on the screen as often as the
// plot wrote it.
void expect_every_text_once(const std::string& screen) {
  for (const graphics::Text& t : graphics::drawing().texts()) {
    const size_t a = t.text.find_first_not_of(' '), b = t.text.find_last_not_of(' ');
    // A blank or empty text has nothing to look for, and a single character such as l would also
    // be found inside longer words, so neither is counted.
    if (a == std::string::npos || b == a) continue;
    const std::string word = t.text.substr(a, b - a + 1);
    int written = 0, shown = 0;
    // Counts the texts that contain the word, not those equal to it, because the search of the
    // screen also finds it inside longer ones. In the sample 0.00 is part of 5 numbers at the left
    // and 7 below, so both counts have to come to 12. A text holding the word twice would still
    // add just 1 here.
    for (const graphics::Text& u : graphics::drawing().texts()) written += u.text.find(word) != std::string::npos;
    for (size_t at = screen.find(word); at != std::string::npos; at = screen.find(word, at + 1)) ++shown;
    EXPECT_EQ(shown, written) << "\"" << word << "\"";
  }
}

TEST(BraillePreview, SampleFile) {
  harness::start("");
  initialize();
  // The path starts from the source directory, so the test does not depend on where it is run.
  getfile(XY_SOURCE_DIR "/examples/sample.dat");
  ASSERT_EQ(drawplot(), nullptr);
  const std::string screen = braille_screen();
  // The picture begins right after the parenthesis, since a line break there would count as an
  // empty first row. The comparison is exact: a dot, letter or blank that moves by one cell fails
  // it.
  EXPECT_EQ(screen, R"(temperature (C)
 100.00 ⡤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⡤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⡤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⡤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⡤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⢤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⢤
        ⡇                                               ⣀  measured            ⢸
        ⣷                                              ⠤⠭  model 22+70exp(-t/22)
        ⡇⠳⢄                                             +  room                ⢸
        ⡇ ⠈⢣⡀                                                                  ⢸
 80.00  ⡗   ⠙⢾⡛                                                                ⢺
        ⡇     ⠙⢢⡀                                                              ⢸
        ⡇       ⠉⠦⡀⢠⣤                                                          ⢸
        ⡇         ⠈⠣⣄                                                          ⢸
        ⡇           ⠈⠙⠦⡀ ⢠⣤                                                    ⢸
 60.00  ⡗              ⠈⠑⢤⡀                                                    ⢺
        ⡇                 ⠈⠓⢦⡀ ⠘⠃                                              ⢸
        ⡇                    ⠈⠙⠢⢄⢀   ⢠⡄                                        ⢸
        ⡇                        ⠈⠑⠲⢤⣀     ⢠⡄                                  ⢸
        ⡇                            ⠈⠉⠒⠦⢤⣀                                    ⢸
 40.00  ⡏                                  ⠉⠉⠐⠦⠠⣄⣀     ⠸⠇                      ⢹
        ⡇                                        ⠈⠉⠑⠒⠂⠤⠤⣄⣀⣀⡀       ⠰⠆          ⢸
        ⡇                                                  ⠉⠈⠓⠒⠒⠂⠤⠤⠤⣄⢀⣀⣀⡀      ⢸
        ⡇                                                               ⠈⠁⠉⠉⠙⠒⠐⢺
 20.00  +⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒⣒+

     0.00        10.00       20.00       30.00       40.00       50.00     60.00
                                       time (min)
                                Cooling of a cup of tea
)");
  // The comparison above cannot tell whether the expected picture itself lacks a label. This check
  // takes its words from the drawing instead, so it still holds when the picture is replaced.
  expect_every_text_once(screen);
}

TEST(BraillePreview, TenLegendEntriesEachInARowOfItsOwn) {
  harness::start("");
  initialize();
  for (int n = 0; n < 10; ++n) {
    support::setcount(ws, n, 5);
    // Points are numbered from 1, data sets from 0. The x values are 10, 30, 50, 70 and 90; y runs
    // from 2 to 10 in set 0 and from 74 to 82 in set 9, all within the axes' 0 to 100. At equal x
    // neighbouring sets lie 8 apart, so their lines do not cross.
    for (int i = 1; i <= 5; ++i) {
      support::xat(ws, i, n) = static_cast<float>(20 * i - 10);
      support::yat(ws, i, n) = static_cast<float>(8 * n + 2 * i);
    }
    ws.pf[n][2] = 1;
    // Runs through 1 to 5 twice: sets 0 and 5 get 1, sets 4 and 9 get 5.
    ws.pf[n][3] = static_cast<int16_t>(1 + n % 5);
    // Takes the character at position n, from s for set 0 to e for set 9. The string has one
    // character per data set, so a longer loop needs a longer string.
    ws.ps[n] = "s+dt*qlire"[n];
    std::snprintf(ws.plbl[n], sizeof ws.plbl[n], "data set %d", n);
  }
  ASSERT_EQ(drawplot(), nullptr);
  const std::string screen = braille_screen();
  // The ten labels fill ten successive rows, leaving no spare row between them, and cover the
  // frame's right edge there.
  EXPECT_EQ(screen, R"(ylabel
 100.00 ⡤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⢤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⢤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⡤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⢤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⢤
        ⡇                                                           s data set 0
        ⡇                                                          ⢠+ data set 1
        ⡇                                                         ⢀⣼⣷ data set 2
 80.00  ⡗                            ⢀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⠤⠤⠤⠤⠤⠤⠤⠤⠤⠴⠒⠒⠒⠒⠒⠒⠒⠚⠉⠉⠉⠉data set 3
        ⡇      ⠤⠤⠤⠤⠖⠒⠒⠒⠒⠒⠒⠒⠒⠚⠉⠉⠉⠉⠉⠉⠉⠉⠉                   ⢀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣰⡦⠤data set 4
        ⡇      ⡀     ⢀⣀⣀⣀⣀⣀⣀⣀⣠⣀⣀⡤⠤⠤⠤⠤⠤⠤⠤⠖⠒⠒⠶⠷⠒⠒⠒⠒⠚⠉⠉⠉⠉⠉⠉⠉⠉⠉⠁      ⠠⠾q data set 5
        ⡇     ⠘⠛⠉⠉⠉⠉⠉⠉                     ⢀⣄            ⠠⠶         l data set 6
 60.00  ⡗     ⢠⣤             ⠻⠂            ⠈⠁                 ⢀⣀⣀⣀⣀⣀⣀⣀data set 7
        ⡇                ⢀⣀⣀⣀l⣀⣀⣀⣀⡤⠤⠤⠤⠤⠤⠤⠤⠤⠤l⠒⠒⠒⠒⠒⠒⠒⠚⠉⠉⠉⠉⠉l⠉⠉⠉⠉       data set 8
        ⡇      l⠋⠉⠉⠉⠉⠉⠉⠉⠉⠉                                q           data set 9
        ⡇      q             q              q                    ⢀⣀⣀⣀⣀⣀⣀q      ⢸
 40.00  ⡏                   ⢀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣠⠤⠤⠤⠤⠤⠤⠤⠤⠒⠒⠒⠒⠒⠒⠒⠒⠒⠚⠉⠉⠉⠉⠉⠉⠉⠉      l      ⢹
        ⡇      ⠒⠒⠒⠒⠒⠚⠉⠉⠉⠉⠉⠉⠉⠉               ⡀    ⢀⣀⣀⣀⣀⣀⣀⣀⣀⣤⡤⠤⠤⠤⠤⠤⠤⠤⠤⠖⠒⠒⠒⠾⠆     ⢸
        ⡇     ⢀⣄⣀⣀⣀⣀⣀⣠⠤⠤⠤⠤⠤⠤⠤⠴⠤⠤⠖⠒⠒⠒⠒⠒⠒⠒⠋⠉⠉⠛⠛⠉⠉⠉⠉⠉                      ⣠⡀     ⢸
        ⡇     ⠈⠉             ⢀             ⢠⡤            ⠐⠟             ⠈⠁     ⢸
 20.00  ⡏     ⠰⠶             ⠙⠁                     ⢀⣀⣀⣀⣀⣀+⣀⣀⣀⣠⠤⠤⠤⠤⠤⠤⠤⠤⠤+      ⢹
        ⡇       ⣀⣀⣀⣀⣀⣀⣀⣀⣀⣠⠤⠤⠤+⠤⠤⠤⠤⠖⠒⠒⠒⠒⠒⠒⠒⠒⠒+⠉⠉⠉⠉⠉⠉⠉⠉                          ⢸
        ⡇      +⠁                           s             s             s      ⢸
 0.00   ⣇⣀⣀⣀⣀⣀⣀s⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀s⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣸

     0.00           20.00         40.00         60.00          80.00      100.00
                                         xlabel
                                      empty title
)");
  // Each label stands in one text of its own, so a label overwritten by its neighbour would be
  // found 0 times against 1 written.
  expect_every_text_once(screen);
}

}  // namespace
