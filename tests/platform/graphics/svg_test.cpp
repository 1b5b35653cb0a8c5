// The SVG writer: a well-formed document (libxml2 reads it back) whose texts
// are <text> elements holding every label as written, whatever its bytes;
// lines as compact paths, recurring shapes placed with <use>, colours from
// the palette.
#include "platform/graphics/svg.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <string>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/graphics/style.h"

namespace {

void start() {
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
}

struct Parsed {
  bool ok = false;
  std::vector<std::string> texts;     // contents of the <text> elements
  std::vector<std::string> elements;  // names of every element, in order
  std::vector<std::string> colours;   // of the groups, where fill and stroke are one colour
  bool inherited = false;             // some element takes currentColor
  bool blanks_kept = true;            // every <text> has xml:space="preserve" of its own
};

std::string property(xmlNode* n, const char* name) {
  xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
  if (!v) return {};
  std::string out = reinterpret_cast<const char*>(v);
  xmlFree(v);
  return out;
}

void walk(xmlNode* node, Parsed& out) {
  for (xmlNode* n = node; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    const std::string name = reinterpret_cast<const char*>(n->name);
    out.elements.push_back(name);
    if (name == "text") {
      xmlChar* content = xmlNodeGetContent(n);
      out.texts.emplace_back(reinterpret_cast<const char*>(content));
      xmlFree(content);
      xmlChar* space = xmlGetNsProp(n, reinterpret_cast<const xmlChar*>("space"), XML_XML_NAMESPACE);
      out.blanks_kept = out.blanks_kept && space && std::string(reinterpret_cast<const char*>(space)) == "preserve";
      xmlFree(space);
    }
    const std::string fill = property(n, "fill"), stroke = property(n, "stroke");
    if (name == "g" && !fill.empty() && fill == stroke) out.colours.push_back(fill);
    out.inherited =
        out.inherited || fill == "currentColor" || stroke == "currentColor" || !property(n, "color").empty();
    walk(n->children, out);
  }
}

// Reads the document strictly: no network, no entities, any error fails.
Parsed parse(const std::string& svg) {
  Parsed out;
  xmlDoc* doc = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "plot.svg", nullptr, XML_PARSE_NONET);
  if (!doc) return out;
  walk(xmlDocGetRootElement(doc), out);
  out.ok = !out.elements.empty() && out.elements[0] == "svg";
  xmlFreeDoc(doc);
  return out;
}

// Labels of every kind: XML's own characters, UTF-8 in several scripts,
// control characters, bytes that are not UTF-8, spaces that must stay.
TEST(Svg, EveryLabelIsATextElementOfWellFormedXml) {
  struct Case {
    const char* label;
    const char* shown;
  };
  const Case cases[] = {
      {"a < b & c > \"d\" 'e'", "a < b & c > \"d\" 'e'"},
      {"]]> <!-- --> <![CDATA[x]]>", "]]> <!-- --> <![CDATA[x]]>"},
      {"&amp; &#0; &lt;", "&amp; &#0; &lt;"},
      {"temp\xC3\xA9rature \xC2\xB0"
       "C",
       "temp\xC3\xA9rature \xC2\xB0"
       "C"},
      {"\xE6\xB8\xA9\xE5\xBA\xA6 \xCF\x80 \xF0\x9F\x93\x88", "\xE6\xB8\xA9\xE5\xBA\xA6 \xCF\x80 \xF0\x9F\x93\x88"},
      {"bell\x07 esc\x1B[1m tab\t del\x7F", "bell? esc?[1m tab? del?"},
      {"latin-1 \xE9t\xE9 \xFF", "latin-1 \xC3\xA9t\xC3\xA9 \xC3\xBF"},
      {"cut \xE6\xB8", "cut \xC3\xA6\xC2\xB8"},
      {"\xEF\xBF\xBE \xED\xA0\x80", "? \xC3\xAD\xC2\xA0?"},  // U+FFFE; a surrogate's bytes as Latin-1
      {"  two  spaces  ", "  two  spaces  "},
  };
  start();
  int y = 0;
  for (const Case& c : cases) outtextxy(10, y += 12, c.label);
  outtextxy(10, 400, "");  // nothing to show: no element
  closegraph();
  const Parsed doc = parse(graphics::svg::write(graphics::drawing(), graphics::PALETTE));
  ASSERT_TRUE(doc.ok);
  ASSERT_EQ(doc.texts.size(), std::size(cases));
  EXPECT_TRUE(doc.blanks_kept);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(doc.texts[i], cases[i].shown) << cases[i].label;
}

// The texts' cells: x half a pixel into the 8-pixel cell of the screen
// font, the baseline under its seventh row.
TEST(Svg, TextsSitInTheScreenFontsCells) {
  start();
  outtextxy(345, 470, "The Title");
  closegraph();
  const std::string svg = graphics::svg::write(graphics::drawing(), graphics::PALETTE);
  EXPECT_NE(svg.find("<text xml:space=\"preserve\" x=\"345.5\" y=\"477\" stroke=\"none\">The Title</text>"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("font-size=\"10\" letter-spacing=\"2\""), std::string::npos);
}

// Lines through pixel middles as relative steps; joined lines of one style
// share a path; a shape drawn twice is defined once and placed twice; a
// patterned line is dashed, one bit a pixel.
TEST(Svg, PathsAreCompactAndShapesRecur) {
  start();
  line(65, 15, 65, 445);
  line(65, 445, 639, 445);
  line(100, 100, 110, 95);
  const int square[] = {13, 13, 7, 13, 7, 7, 13, 7, 13, 13};
  const int moved[] = {53, 23, 47, 23, 47, 17, 53, 17, 53, 23};
  drawpoly(5, square);
  drawpoly(5, moved);
  setlinestyle(DASHED_LINE, 0, NORM_WIDTH);
  line(0, 300, 15, 300);
  closegraph();
  const std::string svg = graphics::svg::write(graphics::drawing(), graphics::PALETTE);
  EXPECT_NE(svg.find("<path fill=\"none\" stroke-linecap=\"square\" d=\"M65.5 15.5v430h574M100.5 100.5l10-5\"/>"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<g id=\"a\">\n<path fill=\"none\" d=\"M0.5 0.5h-6v-6h6z\"/>\n</g>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("<use xlink:href=\"#a\" x=\"13\" y=\"13\"/>\n<use xlink:href=\"#a\" x=\"53\" y=\"23\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("<path fill=\"none\" stroke-dasharray=\"5 3\" d=\"M0 300.5h16\""), std::string::npos) << svg;
  EXPECT_TRUE(parse(svg).ok);
}

// Clipped primitives go into a group clipped to the drawing's rectangle,
// the outer edges of its pixels; a drawing without them has no clip path.
TEST(Svg, ClippedPrimitivesShareOneClipPath) {
  start();
  line(65, 15, 639, 15);
  graphics::clip_to(65, 15, 639, 445);
  line(100, 100, 700, 100);
  circle(639, 200, 4);
  graphics::clip_off();
  line(0, 470, 10, 470);
  closegraph();
  const std::string svg = graphics::svg::write(graphics::drawing(), graphics::PALETTE);
  EXPECT_NE(
      svg.find("<defs>\n<clipPath id=\"frame\"><rect x=\"65\" y=\"15\" width=\"575\" height=\"431\"/></clipPath>"),
      std::string::npos)
      << svg;
  const size_t group = svg.find("<g clip-path=\"url(#frame)\">\n");
  ASSERT_NE(group, std::string::npos) << svg;
  EXPECT_LT(svg.find("M65.5 15.5"), group);
  const size_t end = svg.find("</g>", group);
  EXPECT_LT(svg.find("M100.5 100.5"), end);
  EXPECT_LT(svg.find("<circle"), end);
  EXPECT_GT(svg.find("M0.5 470.5"), end);
  EXPECT_TRUE(parse(svg).ok);

  start();
  line(65, 15, 639, 15);
  closegraph();
  EXPECT_EQ(graphics::svg::write(graphics::drawing(), graphics::PALETTE).find("clip"), std::string::npos);
}

// Fractional positions keep two decimals; whole ones are written as before.
TEST(Svg, FractionsKeepTwoDecimals) {
  start();
  graphics::line(100.125, 200.5, 110.25, 200.5);
  graphics::outtextxy(100.25, 50.75, "x");
  line(10, 10, 20, 10);
  closegraph();
  const std::string svg = graphics::svg::write(graphics::drawing(), graphics::PALETTE);
  EXPECT_NE(svg.find("d=\"M100.63 201h10.13\"/>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("d=\"M10.5 10.5h10\"/>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("<text xml:space=\"preserve\" x=\"100.75\" y=\"57.75\""), std::string::npos) << svg;
}

// Colours from the palette: the page in colour 0, each primitive's colour a
// group of its own; in the print style pens 1 to 8 and then black again.
// Every colour is written out as fill and stroke of its group, never taken
// from currentColor, which viewers of SVG 1.1 resolve to black.
TEST(Svg, ColoursComeFromThePalette) {
  start();
  for (int pen = 0; pen <= 9; ++pen) {
    graphics::set_pen(pen);
    line(10, 10 * pen, 20, 10 * pen);
  }
  // Fills, rings, discs and texts take their group's colour too.
  const int square[] = {33, 33, 27, 33, 27, 27, 33, 27, 33, 33};
  fillpoly(5, square);
  circle(50, 50, 4);
  fillellipse(60, 50, 4, 4);
  outtextxy(0, 0, " a");
  closegraph();
  const graphics::Drawing print = graphics::styled(graphics::drawing(), graphics::Style::Print);
  const Parsed doc = parse(graphics::svg::write(print, graphics::palette(graphics::Style::Print)));
  ASSERT_TRUE(doc.ok);
  EXPECT_FALSE(doc.inherited);
  EXPECT_EQ(doc.colours, (std::vector<std::string>{"#000000", "#cc0000", "#0044cc", "#008800", "#aa00aa", "#0099aa",
                                                   "#885522", "#ee7700", "#000000"}));
  const std::string screen = graphics::svg::write(graphics::drawing(), graphics::PALETTE);
  EXPECT_NE(screen.find("<rect width=\"640\" height=\"480\" fill=\"#000000\"/>"), std::string::npos);
  EXPECT_EQ(parse(screen).colours, std::vector<std::string>{"#ffffff"});
  EXPECT_FALSE(parse(screen).inherited);
  EXPECT_EQ(graphics::svg::write(graphics::Drawing{}, graphics::PALETTE), "");
}

}  // namespace
