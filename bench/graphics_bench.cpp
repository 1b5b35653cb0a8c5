// The graphics layer's cost per preview: rasterizing a busy frame (1000 line
// segments and 1000 symbols, frame, ticks and texts) and encoding one frame
// for each way a terminal shows it.
#include <benchmark/benchmark.h>

#include "platform/console/braille.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/png.h"
#include "platform/terminal/termimage.h"

namespace {

// Ten data sets of 100 points each: a segment to every point and a symbol on
// it, cycling through the five hollow and five filled shapes.
void draw_busy_frame() {
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  line(65, 15, 65, 445);
  line(65, 445, 639, 445);
  line(639, 15, 639, 445);
  line(65, 15, 639, 15);
  for (int i = 1; i <= 10; ++i) {
    outtextxy(114 * i - 30, 449, "100.5");
    outtextxy(0, 445 - 43 * i, "-12.25");
  }
  outtextxy(0, 0, "y label");
  outtextxy(347, 460, "x label");
  outtextxy(345, 470, "title text");
  static constexpr unsigned patterns[] = {0xFFFF, 0xFFF0, 0xFF88, 0xFF9C, 0xFCCC};
  for (int n = 0; n < 10; ++n) {
    setlinestyle(USERBIT_LINE, patterns[n % 5], NORM_WIDTH);
    int px = 65, py = 445 - 40 * n;
    for (int i = 1; i <= 100; ++i) {
      const int x = 65 + i * 574 / 100, y = 445 - (40 * n + (i * 37 + n * 11) % 60);
      line(px, py, x, y);
      const int square[] = {x + 3, y + 3, x - 3, y + 3, x - 3, y - 3, x + 3, y - 3, x + 3, y + 3};
      const int triangle[] = {x, y - 4, x - 5, y + 4, x + 5, y + 4, x, y - 4};
      switch ((n + i) % 5) {
        case 0: n < 5 ? drawpoly(5, square) : fillpoly(5, square); break;
        case 1: n < 5 ? circle(x, y, 4) : fillellipse(x, y, 4, 4); break;
        default: n < 5 ? drawpoly(4, triangle) : fillpoly(4, triangle); break;
      }
      px = x;
      py = y;
    }
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    outtextxy(544, 36 + 12 * n, "data set label");
  }
  closegraph();
}

void BM_RasterizeBusyFrame(benchmark::State& state) {
  for (auto _ : state) {
    draw_busy_frame();
    benchmark::DoNotOptimize(graphics::canvas().pixels.data());
  }
}
BENCHMARK(BM_RasterizeBusyFrame)->Unit(benchmark::kMillisecond);

// Cell sizes: 10 x 20 shows 640 x 480 as it is; 6 x 13 (xterm's default
// font) gets the vector rendering at 480 x 312.
void BM_Encode(benchmark::State& state, terminal::image::Protocol protocol, int cell_w, int cell_h) {
  draw_busy_frame();
  const terminal::image::TermInfo info{protocol, cell_w, cell_h};
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = terminal::image::encode(graphics::drawing(), info);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(BM_Encode, sixel, terminal::image::Protocol::Sixel, 10, 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encode, sixel_fitted, terminal::image::Protocol::Sixel, 6, 13)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encode, kitty, terminal::image::Protocol::Kitty, 10, 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encode, iterm, terminal::image::Protocol::Iterm, 10, 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encode, iterm_fitted, terminal::image::Protocol::Iterm, 6, 13)->Unit(benchmark::kMillisecond);

void BM_RenderText(benchmark::State& state) {
  draw_busy_frame();
  for (auto _ : state) {
    const console::Screen s = console::braille::render(graphics::drawing());
    benchmark::DoNotOptimize(&s);
  }
}
BENCHMARK(BM_RenderText)->Unit(benchmark::kMillisecond);

void BM_PngFile(benchmark::State& state) {
  draw_busy_frame();
  for (auto _ : state) {
    const std::string out = graphics::png::encode(graphics::canvas());
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_PngFile)->Unit(benchmark::kMillisecond);

}  // namespace
