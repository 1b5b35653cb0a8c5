// Real-data cases on the table that XY_TABLE names (bench/realdata.sh writes
// one of ten data sets of 100,000 points and sets it): reading the table,
// the order-9 polynomial fit of data set 0, and the preview's redraw of all
// its points. Without XY_TABLE these cases are not registered, so the other
// benchmarks run as before.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/console/console.h"
#include "platform/graphics/graphics.h"
#include "src/files/datafile.h"
#include "src/fit/lsq.h"
#include "src/plot/screenplot.h"
#include "src/workspace.h"

namespace {

// Answers every key read at once, so the plot's final wait costs nothing.
struct AlwaysEscape : console::KeySource {
  int next_key() override { return 27; }
};

// The table read into ws, as r reads it; false when it does not read.
bool load(const char* path) {
  ws = {};
  initialize();
  Workspace w = ws;
  if (!readfile(path, w).ok) return false;
  ws = w;
  return true;
}

int points() {
  int total = 0;
  for (int n = 0; n < 10; ++n) total += ws.nxy(n);
  return total;
}

// Each run reads the file into a fresh workspace.
void read_table(benchmark::State& state, const char* path) {
  Workspace w{};
  for (auto _ : state) {
    initialize(w);
    if (!readfile(path, w).ok) state.SkipWithError("table not read");
    benchmark::DoNotOptimize(w.nxy(9));
  }
  state.counters["points"] = w.nxy(0) * 10.0;
}

void poly_fit(benchmark::State& state, const char* path) {
  if (!load(path)) return state.SkipWithError("table not read");
  for (auto _ : state) {
    Fit f = fitpoly(0, 9);
    if (!f.refused.empty()) state.SkipWithError("no fit");
    benchmark::DoNotOptimize(f.coef);
  }
  state.counters["points"] = ws.nxy(0);
}

// The screen plot of every data set into the recorded drawing and the raster,
// as v draws it.
void redraw(benchmark::State& state, const char* path) {
  if (!load(path)) return state.SkipWithError("table not read");
  AlwaysEscape keys;
  console::reset();
  console::set_keys(&keys);
  console::set_presenter(nullptr);
  graphics::reset_detection();
  for (auto _ : state) {
    screenplot();
    benchmark::DoNotOptimize(graphics::canvas().pixels.data());
  }
  console::set_keys(nullptr);
  state.counters["points"] = points();
}

const bool registered = [] {
  static const char* path = std::getenv("XY_TABLE");
  if (!path || !*path) return false;
  benchmark::RegisterBenchmark("RealData/ReadTable", read_table, path)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("RealData/PolyFit9", poly_fit, path)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("RealData/Redraw", redraw, path)->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
