// The recorded drawing of the full screen plot of ten data sets of 100 points
// by each renderer: the exact raster, the vector rendering at xterm's default
// cell area (480 x 312) and at twice the size (1280 x 960), and the SVG and
// PDF writers in the print style.
#include <benchmark/benchmark.h>

#include "bench/busy_workspace.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/pdf.h"
#include "platform/graphics/style.h"
#include "platform/graphics/svg.h"
#include "platform/graphics/vector.h"
#include "src/plot/screenplot.h"

namespace {

const graphics::Drawing& busy_drawing() {
  static const graphics::Drawing drawing = [] {
    fill_workspace();
    drawplot();
    return graphics::drawing();
  }();
  return drawing;
}

void BM_Exact(benchmark::State& state) {
  const graphics::Drawing& d = busy_drawing();
  for (auto _ : state) {
    const graphics::Canvas c = graphics::rasterize(d);
    benchmark::DoNotOptimize(c.pixels.data());
  }
  state.counters["primitives"] = static_cast<double>(d.items.size());
}
BENCHMARK(BM_Exact)->Unit(benchmark::kMillisecond);

void BM_Vector(benchmark::State& state, int width, int height, int min_advance) {
  const graphics::Drawing& d = busy_drawing();
  for (auto _ : state) {
    const graphics::Canvas c = graphics::render(d, width, height, min_advance);
    benchmark::DoNotOptimize(c.pixels.data());
  }
}
BENCHMARK_CAPTURE(BM_Vector, cells_6x13_480x312, 480, 312, 6)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Vector, image_1280x960, 1280, 960, 0)->Unit(benchmark::kMillisecond);

void BM_Document(benchmark::State& state,
                 std::string (*write)(const graphics::Drawing&, const graphics::Palette&, const graphics::Page&)) {
  const graphics::Drawing d = graphics::styled(busy_drawing(), graphics::Style::Print);
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = write(d, graphics::palette(graphics::Style::Print), {});
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(BM_Document, svg, graphics::svg::write)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Document, pdf, graphics::pdf::write)->Unit(benchmark::kMillisecond);

}  // namespace
