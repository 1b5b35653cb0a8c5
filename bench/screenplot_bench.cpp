// Drawing the full screen plot: ten data sets of 100 points, each with
// symbols joined by lines in its own line style.
#include <benchmark/benchmark.h>

#include "bench/busy_workspace.h"
#include "platform/console/console.h"
#include "platform/graphics/graphics.h"
#include "src/plot/screenplot.h"
#include "src/workspace.h"

namespace {

// Answers every key read at once, so the plot's final wait costs nothing.
struct AlwaysEscape : console::KeySource {
  int next_key() override { return 27; }
};

void BM_ScreenplotFull(benchmark::State& state) {
  AlwaysEscape keys;
  console::reset();
  console::set_keys(&keys);
  console::set_presenter(nullptr);
  graphics::reset_detection();
  fill_workspace();
  for (auto _ : state) {
    screenplot();
    benchmark::DoNotOptimize(graphics::canvas().pixels.data());
  }
  console::set_keys(nullptr);
}
BENCHMARK(BM_ScreenplotFull)->Unit(benchmark::kMicrosecond);

}  // namespace
