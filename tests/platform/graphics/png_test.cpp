// The PNG writer: decoded again with libpng, every colour index comes back as
// its standard colour, at the fewest bits per pixel; files appear whole or
// not at all.
#include "platform/graphics/png.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/golden.h"
#include "support/harness.h"

namespace {

// The bytes decoded as RGB; empty (0 x 0) when they are no PNG.
golden::Image decode(const std::string& bytes) {
  // The image a failed decode may have partly filled is dropped for a fresh one, so the size
  // checks of the callers stop the test before pixels are indexed.
  golden::Image image;
  return golden::decode_png(bytes, image) ? image : golden::Image{};
}

// Each of the three rows holds the indices 0 to 15 in order, so a pixel's index equals its column,
// which is what the first test compares by.
graphics::Canvas all_colours() {
  graphics::Canvas c;
  c.width = 16;
  c.height = 3;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) c.pixels.push_back(static_cast<uint8_t>(x));
  return c;
}

// Binary mode keeps line-end bytes as they are; a file that cannot be opened reads as an empty
// string.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Png, EncodesAPaletteImageThatDecodesToTheStandardColours) {
  const std::string bytes = graphics::png::encode(all_colours());
  // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes. The header's data start at 16,
  // and after width and height, 4 bytes each, come the bit depth at 24 and the colour type at 25.
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  EXPECT_EQ(bytes[25], 3) << "colour type: palette";
  const golden::Image d = decode(bytes);
  ASSERT_EQ(d.width, 16);
  ASSERT_EQ(d.height, 3);
  const uint8_t expected[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                   {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                   {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                   {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 16; ++x)
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(d.pixels[static_cast<size_t>((y * 16 + x) * 3 + k)], expected[x][k]) << "index " << x;
}

// The fewest bits per pixel that hold the colours used, and every pixel back
// as its colour, across row ends that fall inside a byte.
TEST(Png, BitsPerPixelFollowTheColoursUsed) {
  struct Case {
    std::vector<uint8_t> colours;
    int depth;
  };
  // The count of colours decides, not the highest index: 15 alone fits 1 bit, three or four
  // colours take 2, and five take 4, as PNG has no depth of 3.
  const Case cases[] = {{{0}, 1}, {{15}, 1}, {{0, 15}, 1}, {{0, 7, 8}, 2}, {{0, 7, 8, 15}, 2}, {{0, 1, 2, 3, 15}, 4}};
  for (const Case& c : cases) {
    graphics::Canvas canvas;
    // At 13 pixels a row takes 13, 26 or 52 bits, none a multiple of 8, so the last byte of a row
    // is padded at every depth tested.
    canvas.width = 13;
    canvas.height = 5;
    // 7 shares no factor with list sizes 1 to 5, so each colour gets used; five colours come in
    // the order 0, 2, 4, 1, 3.
    for (int i = 0; i < canvas.width * canvas.height; ++i)
      canvas.pixels.push_back(c.colours[static_cast<size_t>(i * 7) % c.colours.size()]);
    const std::string bytes = graphics::png::encode(canvas);
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes[24], c.depth) << c.colours.size() << " colours";
    const golden::Image d = decode(bytes);
    ASSERT_EQ(d.width, 13);
    for (size_t i = 0; i < canvas.pixels.size(); ++i)
      for (size_t k = 0; k < 3; ++k)
        ASSERT_EQ(d.pixels[3 * i + k], graphics::PALETTE[canvas.pixels[i]][k]) << "pixel " << i;
  }
}

TEST(Png, DrawnCanvasRoundTrips) {
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  line(0, 0, 639, 479);
  outtextxy(300, 200, "xy");
  closegraph();
  const graphics::Canvas& c = graphics::canvas();
  const golden::Image d = decode(graphics::png::encode(c));
  ASSERT_EQ(d.width, 640);
  ASSERT_EQ(d.height, 480);
  int mismatches = 0;
  // Red alone tells drawn from background here: 255 for a drawn pixel, 0 for index 0. Counting
  // gives one failure instead of one per pixel.
  for (size_t i = 0; i < c.pixels.size(); ++i) mismatches += d.pixels[3 * i] != (c.pixels[i] ? 255 : 0);
  EXPECT_EQ(mismatches, 0);
}

TEST(Png, WriteReplacesTheFileWholeOrFailsCleanly) {
  const std::string dir = harness::temp_dir();
  const std::string path = dir + "/plot.png";
  { std::ofstream(path) << "old"; }
  ASSERT_TRUE(graphics::png::write(path, all_colours()));
  EXPECT_EQ(read_file(path), graphics::png::encode(all_colours()));
  // The old plot.png was replaced, so any second regular file would be a leftover of the write.
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u) << "no temporary left behind";

  EXPECT_FALSE(graphics::png::write(dir + "/missing/plot.png", all_colours()));
  EXPECT_FALSE(graphics::png::write(dir + "/empty.png", graphics::Canvas{}));
  EXPECT_FALSE(std::filesystem::exists(dir + "/empty.png"));
  EXPECT_FALSE(graphics::png::write("", all_colours()));
  EXPECT_TRUE(graphics::png::encode(graphics::Canvas{}).empty());
}

}  // namespace
