// What the rescue copy costs before each key read, with a full workspace (10
// data sets of 100 points): a key that changed nothing, and one that did;
// and a key that changed a point of ten data sets of 100,000 points.
#include <benchmark/benchmark.h>

#include "src/files/rescue.h"
#include "src/workspace.h"
#include "tests/support/points.h"

namespace {

void fill(int count = 100) {
  ws = {};
  for (int n = 0; n < 10; ++n) {
    support::setcount(ws, n, count);
    for (int i = 1; i <= count; ++i) {
      support::xat(ws, i, n) = static_cast<float>(i) * 0.731f + static_cast<float>(n);
      support::yat(ws, i, n) = 1000.0f / static_cast<float>(i + n);
    }
  }
  rescue::reset();
}

void BM_PrepareUnchanged(benchmark::State& state) {
  fill();
  rescue::prepare();
  for (auto _ : state) rescue::prepare();
}
BENCHMARK(BM_PrepareUnchanged);

void BM_PrepareChanged(benchmark::State& state) {
  fill();
  float value = 0.0f;
  for (auto _ : state) {
    support::xat(ws, 1, 0) = ++value;
    rescue::prepare();
  }
}
BENCHMARK(BM_PrepareChanged)->Unit(benchmark::kMicrosecond);

// The point edited copies its data set first, as in the program, since the
// rescue copy shares it; it is in the last data set, which the unsaved test
// reaches last.
void BM_PrepareChangedBig(benchmark::State& state) {
  fill(MAXPTS);
  rescue::prepare();
  double value = 0;
  for (auto _ : state) {
    support::yat(ws, 1, 9) = ++value;
    rescue::prepare();
  }
}
BENCHMARK(BM_PrepareChangedBig)->Unit(benchmark::kMillisecond);

}  // namespace
