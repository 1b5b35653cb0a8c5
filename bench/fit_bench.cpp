// The numerical work of the fit and transform menus on full data sets: an
// order-9 least-squares fit of 100 points and its curve, a regression over
// ten data sets, a Bezier curve of 100 control points, and transforms of
// 100 points.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/console/console.h"
#include "src/fit/bezier.h"
#include "src/fit/lsq.h"
#include "src/fit/transform.h"
#include "src/workspace.h"
#include "tests/support/points.h"

namespace {

// Ten data sets of 100 noisy points over x = 1..100 sharing their y values,
// on the default axes.
void fill_workspace() {
  console::reset();
  console::set_presenter(nullptr);
  ws = {};
  ws.xmax = ws.ymax = 100;
  for (int n = 0; n < 10; ++n) {
    for (int i = 1; i <= 100; ++i) {
      support::xat(ws, i, n) = n == 0 ? static_cast<float>(i) : static_cast<float>((i * (n + 3) * 37) % 101);
      support::yat(ws, i, n) = static_cast<float>(50 + 30 * std::sin(i / 15.0) + (i * 7919 % 13) - 6);
    }
    support::setcount(ws, n, 100);
  }
  ws.nds = 0;
}

void BM_PolynomialFitOrder9(benchmark::State& state) {
  fill_workspace();
  double r2 = 0;
  if (!curvfit(9, r2)) state.SkipWithError("the fit failed");
  for (auto _ : state) {
    benchmark::DoNotOptimize(curvfit(9, r2));
    benchmark::DoNotOptimize(r2);
  }
}
BENCHMARK(BM_PolynomialFitOrder9)->Unit(benchmark::kMicrosecond);

void BM_PolynomialCurveOrder9(benchmark::State& state) {
  fill_workspace();
  double r2 = 0;
  if (!curvfit(9, r2) || !calcurvfit(1, 1, 9)) state.SkipWithError("the fit failed");
  for (auto _ : state) {
    benchmark::DoNotOptimize(calcurvfit(1, 1, 9));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PolynomialCurveOrder9)->Unit(benchmark::kMicrosecond);

void BM_RegressionTenDataSets(benchmark::State& state) {
  fill_workspace();
  if (!mlregress(0, 9)) state.SkipWithError("the regression failed");
  for (auto _ : state) {
    benchmark::DoNotOptimize(mlregress(0, 9));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RegressionTenDataSets)->Unit(benchmark::kMicrosecond);

void BM_Bezier100ControlPoints(benchmark::State& state) {
  fill_workspace();
  for (auto _ : state) {
    bplot(1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Bezier100ControlPoints)->Unit(benchmark::kMicrosecond);

// Kind 1..5 of the function maps on both x and y, then the smoothings.
void BM_Transform100Points(benchmark::State& state) {
  fill_workspace();
  const int kind = static_cast<int>(state.range(0));
  auto transform = [kind] { return kind <= 5 ? funmap(kind, 1, 'b', 1.5f, 0.01f, 2) : smooth(kind - 5, 1); };
  if (!transform()) state.SkipWithError("the transform was refused");
  for (auto _ : state) {
    benchmark::DoNotOptimize(transform());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Transform100Points)->DenseRange(1, 7)->Unit(benchmark::kMicrosecond);

}  // namespace
