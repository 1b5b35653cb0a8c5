// SVG and PDF documents of the plot: the format by the name's ending, the
// HP-GL prompt writing them, and failures that keep earlier files.
#include "src/plot/plotfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>
#include <string>

#include "platform/graphics/graphics.h"
#include "platform/graphics/png.h"
#include "src/files/datafile.h"
#include "src/hpgl/hpgl.h"
#include "src/workspace.h"
#include "support/files.h"
#include "support/harness.h"

namespace {

using files::entries;
using files::slurp;
using files::spit;

TEST(PlotFile, FormatByTheNamesEnding) {
  struct Case {
    const char* name;
    std::optional<DocFormat> format;
  };
  const Case cases[] = {
      {"plot.svg", DocFormat::Svg}, {"PLOT.SVG", DocFormat::Svg},
      {"a.Pdf", DocFormat::Pdf},    {"dir.svg/x.pdf", DocFormat::Pdf},
      {".svg", DocFormat::Svg},     {"svg", std::nullopt},
      {"plot.svgz", std::nullopt},  {"plot.hpgl", std::nullopt},
      {"plot_pdf", std::nullopt},   {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(docformat(c.name), c.format) << c.name;
}

class PlotDocument : public files::InFreshDirectory {};

// At the HP-GL prompt a name ending in .svg or .pdf writes that document
// instead, under the name as typed, and returns at once.
TEST_F(PlotDocument, HpglPromptWritesSvgAndPdf) {
  struct Case {
    const char* name;
    const char* head;
  };
  for (const Case& c : {Case{"plot.svg", "<?xml"}, Case{"PLOT.PDF", "%PDF-"}}) {
    spit(c.name, "earlier");
    harness::start(std::string(c.name) + "<Enter>");
    initialize();
    plotterplot();
    EXPECT_EQ(slurp(c.name).rfind(c.head, 0), 0u) << c.name;
    EXPECT_EQ(harness::row(3), std::string("plot file name?  ") + c.name);
    EXPECT_EQ(harness::keys_left(), 0u);
    EXPECT_EQ(ws.nds, 10);
  }
  EXPECT_EQ(entries("."), (std::set<std::string>{"plot.svg", "PLOT.PDF"}));
}

// A name that cannot be written gets the HP-GL file's message and a key; a
// plot that cannot be drawn gets its own reason; earlier files stay.
TEST_F(PlotDocument, FailuresAreReportedAndKeepEarlierFiles) {
  ASSERT_EQ(mkdir("sub.svg", 0755), 0);
  harness::start("nodir/x.svg<Enter>x");
  initialize();
  plotterplot();
  EXPECT_EQ(harness::row(6), "file open failed");
  EXPECT_EQ(harness::row(7), "No such file or directory");
  EXPECT_EQ(harness::keys_left(), 0u);
  EXPECT_EQ(plotdocument("sub.svg", DocFormat::Svg), std::string(" \n\nfile open failed "));
  spit("old.pdf", "earlier");
  initialize();
  ws.xmax = ws.xmin;
  EXPECT_EQ(plotdocument("old.pdf", DocFormat::Pdf), std::string(" \n\n x axis limits are equal: nothing to plot "));
  EXPECT_EQ(slurp("old.pdf"), "earlier");
  EXPECT_EQ(entries("."), (std::set<std::string>{"sub.svg", "old.pdf"}));
}

// The PNG: by default the screen's exact raster; in the print style the same
// pixels on a white page, each data set in its pen's colour (the sample's
// pens 1, 2 and 3: black, red and blue), as an indexed image of those colours.
TEST_F(PlotDocument, PngInBothStyles) {
  initialize();
  ASSERT_EQ(loadfile((std::string(XY_SOURCE_DIR) + "/examples/sample.dat").c_str()), nullptr);
  const Workspace loaded = ws;
  ASSERT_EQ(plotimage("screen.png", graphics::Style::Screen), nullptr);
  EXPECT_EQ(slurp("screen.png"), graphics::png::encode(graphics::rasterize(graphics::drawing())));
  ws = loaded;
  ASSERT_EQ(plotimage("print.png", graphics::Style::Print), nullptr);
  const std::string print = slurp("print.png");
  const size_t plte = print.find("PLTE");
  ASSERT_NE(plte, std::string::npos);
  const std::string colours = print.substr(plte + 4, static_cast<size_t>(static_cast<unsigned char>(print[plte - 1])));
  EXPECT_EQ(colours, std::string("\xFF\xFF\xFF\x00\x00\x00\xCC\x00\x00\x00\x44\xCC", 12));
  ws.ymax = ws.ymin;
  EXPECT_EQ(plotimage("print.png", graphics::Style::Print),
            std::string(" \n\n y axis limits are equal: nothing to plot "));
  EXPECT_EQ(slurp("print.png"), print);
}

// The README shows examples/sample.png: what --png makes of the sample.
TEST_F(PlotDocument, TheReadmePictureIsCurrent) {
  initialize();
  const std::string dir = std::string(XY_SOURCE_DIR) + "/examples/";
  ASSERT_EQ(loadfile((dir + "sample.dat").c_str()), nullptr);
  ASSERT_EQ(plotimage("sample.png", graphics::Style::Screen), nullptr);
  EXPECT_TRUE(slurp("sample.png") == slurp(dir + "sample.png"))
      << "examples/sample.png is out of date: make readme-image";
}

}  // namespace
