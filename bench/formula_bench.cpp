// The least squares in y on 100,000 points: a formula of three parameters
// from the starting values 1, and the exponential in y from its straight
// line through ln y. bench/formula_fit.py compares them with scipy.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "src/fit/model.h"

namespace {

constexpr int POINTS = 100000;

// y = 3·e^(-0.7·x) + 0.5 over x in (0, 10], with a deterministic ±0.05 of noise.
struct Decay {
  std::vector<double> x, y;
  Decay() {
    for (int i = 1; i <= POINTS; ++i) {
      const double u = i * 10.0 / POINTS;
      x.push_back(u);
      y.push_back(3 * std::exp(-0.7 * u) + 0.5 + 0.05 * ((i * 7919 % 101) - 50) / 50.0);
    }
  }
};

void BM_FormulaFit100k(benchmark::State& state) {
  const Decay d;
  auto formula = std::make_shared<Formula>();
  std::string why;
  formula->compile("a*exp(-b*x) + c", why);
  Fit f;
  for (auto _ : state) {
    f = formulafit(formula, d.x, d.y, {1, 1, 1});
    benchmark::DoNotOptimize(f.coef);
  }
  if (!f.refused.empty()) state.SkipWithError(f.refused.c_str());
  state.counters["a"] = f.coef[0];
  state.counters["b"] = f.coef[1];
  state.counters["c"] = f.coef[2];
  state.counters["iterations"] = f.iterations;
}
BENCHMARK(BM_FormulaFit100k)->Unit(benchmark::kMillisecond);

void BM_ExponentialInY100k(benchmark::State& state) {
  Decay d;
  for (double& v : d.y) v -= 0.4;  // positive, for the start through ln y
  Fit f;
  for (auto _ : state) {
    f = logtypefit(EXPONENTIAL_Y, d.x, d.y);
    benchmark::DoNotOptimize(f.coef);
  }
  if (!f.refused.empty()) state.SkipWithError(f.refused.c_str());
  state.counters["iterations"] = f.iterations;
}
BENCHMARK(BM_ExponentialInY100k)->Unit(benchmark::kMillisecond);

}  // namespace
