// The PDF writer: a cross-reference table whose offsets point at their
// objects, a compressed page content that draws in the palette's colours
// and shows texts in the embedded subset of DejaVu Sans Mono, or without it
// as Courier text, Latin-1 escaped; qpdf, pdffonts and pdftotext read the
// program's documents in tests/e2e/documents.sh.
#include "platform/graphics/pdf.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <string>

#include "platform/graphics/fontsubset.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/style.h"

namespace {

void start() {
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
}

// The page's content stream, inflated.
std::string content(const std::string& pdf) {
  const size_t from = pdf.find("stream\n") + 7, to = pdf.rfind("\nendstream");
  std::string out(1 << 20, '\0');
  uLongf size = static_cast<uLongf>(out.size());
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(pdf.data() + from),
                       static_cast<uLong>(to - from)),
            Z_OK);
  out.resize(size);
  return out;
}

// The cross-reference table lists the objects 1 to count, each at its offset.
void expect_cross_references(const std::string& pdf, int count) {
  const size_t xref = std::stoul(pdf.substr(pdf.rfind("startxref\n") + 10));
  const std::string head = "xref\n0 " + std::to_string(count + 1) + "\n";
  ASSERT_EQ(pdf.compare(xref, head.size(), head), 0);
  for (int object = 1; object <= count; ++object) {
    const size_t offset = std::stoul(pdf.substr(xref + head.size() + 20 * static_cast<size_t>(object), 10));
    const std::string obj = std::to_string(object) + " 0 obj\n";
    EXPECT_EQ(pdf.compare(offset, obj.size(), obj), 0) << object;
  }
}

TEST(Pdf, CrossReferencesPointAtTheirObjects) {
  start();
  line(65, 15, 639, 445);
  closegraph();
  const std::string pdf = graphics::pdf::write(graphics::drawing(), graphics::PALETTE);
  ASSERT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
  expect_cross_references(pdf, 5);
  EXPECT_NE(pdf.find("/MediaBox [0 0 640 480]"), std::string::npos);
  EXPECT_NE(pdf.find("/BaseFont /Courier /Encoding /WinAnsiEncoding"), std::string::npos);
  EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
  EXPECT_EQ(graphics::pdf::write(graphics::Drawing{}, graphics::PALETTE), "");
}

// y turned over (the page's axis points up), lines between pixel middles.
TEST(Pdf, ContentDrawsThroughPixelMiddlesInThePalettesColours) {
  start();
  graphics::set_pen(2);
  line(65, 15, 639, 445);
  setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
  line(0, 300, 15, 300);
  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  graphics::line(10.125, 20.25, 30, 20.25);  // two decimals for fractions
  closegraph();
  const std::string print = content(graphics::pdf::write(graphics::styled(graphics::drawing(), graphics::Style::Print),
                                                         graphics::palette(graphics::Style::Print)));
  EXPECT_EQ(print.rfind("1 1 1 rg 0 0 640 480 re f", 0), 0u) << print;
  EXPECT_NE(print.find(" 0.8 0 0 RG 0.8 0 0 rg\n"), std::string::npos) << print;
  EXPECT_NE(print.find("2 J\n 65.5 464.5 m 639.5 34.5 l S\n"), std::string::npos) << print;
  EXPECT_NE(print.find("0 J\n[ 2 2 ] 0 d\n 0 179.5 m 16 179.5 l S"), std::string::npos) << print;
  EXPECT_NE(print.find(" 10.63 459.25 m 30.5 459.25 l S"), std::string::npos) << print;
  const std::string screen = content(graphics::pdf::write(graphics::drawing(), graphics::PALETTE));
  EXPECT_EQ(screen.rfind("0 0 0 rg 0 0 640 480 re f", 0), 0u) << screen;
  EXPECT_NE(screen.find(" 1 1 1 RG 1 1 1 rg\n"), std::string::npos) << screen;
}

// Clipped primitives are drawn in a saved state clipped to the rectangle's
// pixels (y turned over); after it the settings are written again as needed.
TEST(Pdf, ClippedPrimitivesLieInAClippedState) {
  start();
  graphics::clip_to(65, 15, 639, 445);
  line(100, 100, 700, 100);
  graphics::clip_off();
  setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
  line(0, 470, 15, 470);
  closegraph();
  const std::string ops = content(graphics::pdf::write(graphics::drawing(), graphics::PALETTE));
  const size_t q = ops.find("q 65 34 575 431 re W n\n"), line = ops.find(" 100.5 379.5 m"), end = ops.find("Q\n");
  ASSERT_NE(q, std::string::npos) << ops;
  EXPECT_LT(q, line);
  EXPECT_LT(line, end);
  EXPECT_NE(ops.find("[ 2 2 ] 0 d", end), std::string::npos) << ops;
  EXPECT_EQ(ops.find("q ", end), std::string::npos);
}

// Without the embedded font: Courier at 12 points with 0.8 between
// characters, the 8-pixel cells, texts escaped, Latin-1 and "?" beyond it.
TEST(Pdf, WithoutTheFontTextsAreEscapedLatin1Text) {
  start();
  outtextxy(345, 470, "a (b) c\\d");
  outtextxy(0, 0, "\xC3\xA9t\xC3\xA9 \xE6\xB8\xA9 \x07");
  closegraph();
  const std::string pdf = graphics::pdf::write(graphics::drawing(), graphics::PALETTE, nullptr);
  const std::string ops = content(pdf);
  EXPECT_NE(ops.find("BT /F1 12 Tf 0.8 Tc 345 3 Td (a \\(b\\) c\\\\d) Tj ET\n"), std::string::npos) << ops;
  EXPECT_NE(ops.find("BT /F1 12 Tf 0.8 Tc 0 473 Td (\\351t\\351 ? ?) Tj ET\n"), std::string::npos) << ops;
  EXPECT_NE(pdf.find("/BaseFont /Courier /Encoding /WinAnsiEncoding"), std::string::npos);
}

// With it: DejaVu Sans Mono at 10 points, spaced to the 8-pixel cells, each
// text as two-byte CIDs numbered by first use ("e" and a combining accent
// are the one character they compose to), the subset embedded with the map
// back to the characters; the objects the cross-references list are there.
TEST(Pdf, TextsAreInTheEmbeddedFontsSubset) {
  const graphics::fontsubset::Font* font = graphics::fontsubset::documents_font();
  if (!font) GTEST_SKIP() << "no DejaVu Sans Mono or no libharfbuzz-subset";
  start();
  outtextxy(345, 470, "L\xC3\xB6sung \xE2\x80\x94 \xCE\xBB");
  outtextxy(0, 0, "e\xCC\x81 \xC3\xA9");
  closegraph();
  const std::string pdf = graphics::pdf::write(graphics::drawing(), graphics::PALETTE, font);
  const std::string ops = content(pdf);
  EXPECT_NE(ops.find("BT /F1 10 Tf 1.979 Tc 345 3 Td <0001000200030004000500060007000800070009> Tj ET\n"),
            std::string::npos)
      << ops;
  EXPECT_NE(ops.find("BT /F1 10 Tf 1.979 Tc 0 473 Td <000A0007000A> Tj ET\n"), std::string::npos) << ops;
  for (const char* part : {"/Subtype /Type0", "/Encoding /Identity-H /DescendantFonts [6 0 R] /ToUnicode 9 0 R",
                           "/Subtype /CIDFontType2", "/FontFile2 8 0 R", "/CIDToGIDMap 10 0 R", "+DejaVuSansMono"})
    EXPECT_NE(pdf.find(part), std::string::npos) << part;
  expect_cross_references(pdf, 10);
}

}  // namespace
