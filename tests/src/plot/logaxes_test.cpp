// Log axes in the plot: R's pressure data on a log y axis (decade ticks,
// minor ticks, labels as the values, points on the page linear in log10 y),
// the same plot from the form's scale field after w and r, and a point at
// x = 0 on a log x axis, left out and counted.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/console/console.h"
#include "platform/graphics/graphics.h"
#include "src/files/datafile.h"
#include "src/hpgl/hpgl.h"
#include "src/mainloop.h"
#include "src/plot/screenplot.h"
#include "src/workspace.h"
#include "support/files.h"
#include "support/harness.h"
#include "support/program.h"
#include "tests/support/points.h"

namespace {

// R's pressure: temperature (deg C) and vapour pressure of mercury (mm Hg).
const std::vector<std::pair<double, double>> PRESSURE = {
    {0, 0.0002},  {20, 0.0012}, {40, 0.0060}, {60, 0.0300}, {80, 0.0900}, {100, 0.2700}, {120, 0.7500},
    {140, 1.85},  {160, 4.2},   {180, 8.8},   {200, 17.3},  {220, 32.1},  {240, 57.0},   {260, 96.0},
    {280, 157.0}, {300, 247.0}, {320, 376.0}, {340, 558.0}, {360, 806.0}};

// The frame of the full layout: x from 65 to 639, y from 445 up to 15.
constexpr int LEFT = 65, BOTTOM = 445, TOP = 15;

// Pressure on axes from 0 to 400 and from 0 (below the data: its decades) to
// 1000, as a line alone in pen 2.
void pressure() {
  initialize();
  support::setpoints(ws, 0, PRESSURE);
  ws.xmax = 400;
  ws.xint = 50;
  ws.ymax = 1000;
  ws.pf[0][1] = 2;
  ws.pf[0][3] = 5;
}

struct Point {
  double x, y;
};

// The points that the lines of a pen inside the frame (not its legend entry)
// pass through, in order, each once; each run of them after a gap starts a
// new list.
std::vector<std::vector<Point>> runs(int pen) {
  const graphics::Drawing& d = graphics::drawing();
  std::vector<std::vector<Point>> out;
  for (const graphics::Primitive& p : d.items) {
    if ((p.shape != graphics::Shape::Line && p.shape != graphics::Shape::Polyline) || p.pen != pen || !p.clipped)
      continue;
    const auto* q = d.points(p);
    const Point first{1.0 * q[0], 1.0 * q[1]};
    if (out.empty() || out.back().back().x != first.x || out.back().back().y != first.y) out.push_back({first});
    for (uint32_t k = 1; k < p.count; ++k) out.back().push_back({1.0 * q[2 * k], 1.0 * q[2 * k + 1]});
  }
  return out;
}

// The rows of the ticks that reach length pixels in from the left edge.
std::vector<double> left_ticks(int length) {
  const graphics::Drawing& d = graphics::drawing();
  std::vector<double> out;
  for (const graphics::Primitive& p : d.items) {
    const auto* q = d.points(p);
    if (p.shape == graphics::Shape::Line && p.pen == 0 && q[0] == LEFT && q[2] == LEFT + length && q[1] == q[3])
      out.push_back(q[1]);
  }
  return out;
}

std::vector<std::string> texts_at_left() {
  std::vector<std::string> out;
  for (const graphics::Text& t : graphics::drawing().texts())
    if (t.x == 0 && t.y > 0) out.push_back(t.text);
  return out;
}

TEST(LogAxes, PressureOnALogYAxis) {
  harness::start("");
  pressure();
  ws.yscale = AxisScale::Log;
  ASSERT_EQ(drawplot(), nullptr);
  // Decades 1e-4 to 1e3 over the 430 rows: one every 430 / 7 rows.
  const double decade = (BOTTOM - TOP) / 7.0;
  const std::vector<double> major = left_ticks(5);
  ASSERT_EQ(major.size(), 8u);
  for (size_t k = 0; k < major.size(); ++k) EXPECT_NEAR(major[k], BOTTOM - static_cast<double>(k) * decade, 0.5) << k;
  EXPECT_EQ(texts_at_left(),
            (std::vector<std::string>{" 0.0001", " 0.001", " 0.01", " 0.1", " 1", " 10", " 100", " 1000"}));
  // Between them 2 to 9 times each decade: log10 of m of a decade further up.
  const std::vector<double> minor = left_ticks(3);
  ASSERT_EQ(minor.size(), 7u * 8u);
  for (size_t k = 0; k < minor.size(); ++k) {
    const double m = 2 + static_cast<double>(k % 8), e = -4 + static_cast<double>(k / 8);
    EXPECT_NEAR(minor[k], BOTTOM - (std::log10(m) + e + 4) * decade, 0.5) << k;
  }
  // Every point on the row of log10 of its pressure, the column of its
  // temperature: a straight line in log10 y where the data is one.
  const std::vector<std::vector<Point>> data = runs(2);
  ASSERT_EQ(data.size(), 1u);
  ASSERT_EQ(data[0].size(), PRESSURE.size());
  for (size_t i = 0; i < PRESSURE.size(); ++i) {
    EXPECT_NEAR(data[0][i].x, LEFT + PRESSURE[i].first / 400 * (639 - LEFT), 0.5) << i;
    EXPECT_NEAR(data[0][i].y, BOTTOM - (std::log10(PRESSURE[i].second) + 4) * decade, 0.5) << i;
  }
  EXPECT_EQ(leftout(), 0);
}

using LogAxesInTheProgram = files::InFreshDirectory;

// The HP-GL file of a log plot is in the plotter units of the mapping, SC
// covering the page one to one: P1 and P2 stay the frame's corners, and the
// points lie where the plot has them, scaled to the plotter.
TEST_F(LogAxesInTheProgram, TheHpglFileHasThePlotsCoordinates) {
  harness::start("");
  pressure();
  ws.yscale = AxisScale::Log;
  ASSERT_TRUE(writehpgl("p.hpgl"));
  const std::string file = files::slurp("p.hpgl");
  EXPECT_EQ(file.rfind("in;sp1;ps4;ip1700,1900,8900,6600;\r\nsc 1700, 8900, 1900, 6600;\r\n", 0), 0u);
  for (const char* number : {"lb0.0001\x03", "lb0.001\x03", "lb1\x03", "lb1000\x03"})
    EXPECT_NE(file.find(number), std::string::npos) << number;
  std::vector<std::pair<double, double>> drawn;
  for (size_t at = file.find("\r\npa", file.find("iw1700")); at != std::string::npos && at < file.find("\r\niw;");
       at = file.find("\r\np", at + 1)) {
    double x = 0, y = 0;
    if (std::sscanf(file.c_str() + at + 4, "%lf,%lf;", &x, &y) == 2) drawn.emplace_back(x, y);
  }
  ASSERT_EQ(drawn.size(), PRESSURE.size());
  for (size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_NEAR(drawn[i].first, 1700 + PRESSURE[i].first / 400 * 7200, 1e-6) << i;
    EXPECT_NEAR(drawn[i].second, 1900 + (std::log10(PRESSURE[i].second) + 4) / 7 * 4700, 1e-6) << i;
  }
}

// Runs the program on the key script until the script runs out.
void run(const std::string& keys, std::vector<const char*> args) {
  EXPECT_EQ(support::run_program(keys, std::move(args)), -1) << "the program ended before its key script";
}

// The y-axis scale typed into the form, written with w and read with r,
// draws what setting it does.
TEST_F(LogAxesInTheProgram, FromTheFormAfterWriteAndRead) {
  harness::start("");
  pressure();
  files::spit("p.dat", datafile_text());
  ws.yscale = AxisScale::Log;
  ASSERT_EQ(drawplot(), nullptr);
  const graphics::Drawing direct = graphics::drawing();

  std::string to_y_scale;
  for (int k = 0; k < 12; ++k) to_y_scale += "<Down>";
  run("mm" + to_y_scale + "log<Enter><Esc><Esc>wout.dat<Enter>", {"xydraw", "p.dat"});
  EXPECT_EQ(ws.yscale, AxisScale::Log);
  EXPECT_NE(files::slurp("out.dat").find("settings\r\ny-scale,log\r\n"), std::string::npos);
  run("<C-c>rout.dat<Enter>", {"xydraw"});
  EXPECT_EQ(ws.yscale, AxisScale::Log);
  EXPECT_EQ(ws.xscale, AxisScale::Linear);
  ASSERT_EQ(drawplot(), nullptr);
  EXPECT_EQ(graphics::drawing().coords, direct.coords);
  ASSERT_EQ(graphics::drawing().texts().size(), direct.texts().size());
  for (size_t i = 0; i < direct.texts().size(); ++i)
    EXPECT_EQ(graphics::drawing().texts()[i].text, direct.texts()[i].text) << i;
}

// The text screen at each key read on it.
struct TextScreens : console::Presenter {
  std::vector<std::string> screens;
  void show_text(const console::Screen&) override { screens.push_back(console::screen_text()); }
  void show_graphics() override {}
};

// A point at x = 0 has no place on a log x axis: the others are drawn, the
// line to it is not, and the preview says so after its key.
TEST(LogAxes, APointAtZeroOnALogXAxisIsLeftOutAndCounted) {
  harness::start("ab");
  initialize();
  support::setpoints(ws, 0, std::vector<std::pair<double, double>>{{0, 1}, {1, 2}, {10, 3}, {100, 4}, {-5, 5}});
  ws.pf[0][1] = 2;
  ws.pf[0][3] = 5;
  ws.xscale = AxisScale::Log;  // limits 0 to 100: the lower one from the data, 1
  EXPECT_EQ(leftout(), 2);
  EXPECT_EQ(leftoutnote(leftout()), "2 points at or below 0 left out: a log axis has no place for them");
  EXPECT_EQ(leftoutnote(1), "1 point at or below 0 left out: a log axis has no place for them");
  EXPECT_EQ(leftoutnote(0), "");
  ASSERT_EQ(drawplot(), nullptr);
  const std::vector<std::vector<Point>> data = runs(2);
  ASSERT_EQ(data.size(), 1u);  // 1 to 10 to 100, nothing to or from the others
  ASSERT_EQ(data[0].size(), 3u);
  EXPECT_EQ(data[0][0].x, LEFT);
  EXPECT_NEAR(data[0][1].x, LEFT + (639 - LEFT) / 2.0, 0.5);
  EXPECT_EQ(data[0][2].x, 639);
  TextScreens seen;
  console::set_presenter(&seen);
  screenplot();
  console::set_presenter(nullptr);
  EXPECT_EQ(harness::keys_left(), 0u);  // the plot's key, then the message's
  ASSERT_EQ(seen.screens.size(), 1u);
  EXPECT_NE(seen.screens[0].find("2 points at or below 0 left out"), std::string::npos) << seen.screens[0];
  // Linear again, nothing is left out and nothing is said.
  ws.xscale = AxisScale::Linear;
  EXPECT_EQ(leftout(), 0);
}

}  // namespace
