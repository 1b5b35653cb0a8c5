// Fuzz target: any text as a formula and as its starting values either is
// refused with a message or compiles, and the compiled formula evaluates with
// its derivatives at awkward x (0, negative, huge, not a number) and fits a
// few points, without undefined behaviour: a division by zero, an overflow
// of an integer or a read off the stack machine's stack.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/fit/formula.h"
#include "src/fit/model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t bar = input.find('|');
  auto formula = std::make_shared<Formula>();
  std::vector<double> start;
  const std::string why = prepare(input.substr(0, bar), bar == input.npos ? "" : input.substr(bar + 1), *formula, start);
  if (!why.empty()) return 0;
  const std::vector<double> x = {0, -1, 1e308, -1e-320, NAN, 2.5};
  std::vector<double> f(x.size()), jac(x.size() * static_cast<size_t>(formula->params()));
  formula->eval(x, start.data(), f.data(), jac.data());
  const std::vector<double> xs = {1, 2, 3, 4, 5}, ys = {2, 3, 5, 4, 6};
  const Fit fit = formulafit(formula, xs, ys, start);
  if (fit.refused.empty() && !std::isfinite(fit.coef[0])) std::abort();
  return 0;
}
