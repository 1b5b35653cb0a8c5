/*
 * Turns the text arguments into a Job, runs the one fit it selects and prints the result as a
 * single line of JSON. The argument checks come first and end with status 2 before a fit is run; a
 * refused fit, or a curve with no defined point, ends with 1. The curve is stored before the
 * report is printed, so a failure there leaves standard output empty.
 */
#include "src/fit/report.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "src/fit/lsq.h"
#include "src/workspace.h"

namespace {

using Json = nlohmann::ordered_json;

struct Job {
  int fitype = POLYNOMIAL;
  int order = 1;            // polynomial
  int first = 0, last = 0;  // regression
  std::shared_ptr<Formula> formula = std::make_shared<Formula>();
};

// Hands status back so that a caller can return the call itself; with status 0 it serves as a
// plain warning.
int fail(const std::string& text, int status) {
  std::fprintf(stderr, "xydraw: %s\n", text.c_str());
  return status;
}

// A data-set number: one digit.
bool digit(const std::string& s, int& d) {
  if (s.size() != 1 || s[0] < '0' || s[0] > '9') return false;
  d = s[0] - '0';
  return true;
}

// Sets job.fitype before each test, so after a false return it holds the last type tried and means
// nothing. For "regress:2-5" the length is 11, the dash is at index 9, and first becomes 2 and
// last 5.
bool parse(const std::string& kind, Job& job) {
  for (int fitype = LOGARITHMIC; fitype <= POWER_Y; ++fitype) {
    job.fitype = fitype;
    if (kind == model(fitype).name) return true;
  }
  job.fitype = FORMULA;
  if (kind.rfind("formula:", 0) == 0) return true;
  job.fitype = POLYNOMIAL;
  if (kind.rfind("poly:", 0) == 0) return digit(kind.substr(5), job.order);
  job.fitype = REGRESSION;
  return kind.size() == 11 && kind.rfind("regress:", 0) == 0 && kind[9] == '-' && digit(kind.substr(8, 1), job.first) &&
         digit(kind.substr(10), job.last);
}

// JSON has no NaN: an undefined figure, such as a standard error without degrees of freedom, is
// written as null.
Json number(double v) { return std::isnan(v) ? Json(nullptr) : Json(v); }

// The coefficients in the order of the model's formula.
Json report(const std::string& kind, const Fit& f) {
  Json coefficients = Json::array(), errors = Json::array(), ci = Json::array();
  for (int k = 0; k < f.p; ++k) {
    coefficients.push_back(f.coef[k]);
    errors.push_back(number(f.se[k]));
    ci.push_back({number(f.lo[k]), number(f.hi[k])});
  }
  Json out = {{"kind", kind}, {"fitted_to", model(f.fitype).fitted_to}};
  if (f.formula) out["parameters"] = f.formula->letters();
  out["coefficients"] = coefficients;
  out["standard_errors"] = errors;
  out["ci95"] = ci;
  out["r2"] = number(f.r2);
  if (f.fitype == EXPONENTIAL || f.fitype == POWER) out["r2_y"] = number(f.r2y);
  out["residual_sd"] = number(f.sd);
  out["dof"] = f.dof;
  out["n"] = f.n;
  if (f.formula) out["iterations"] = f.iterations;
  return out;
}

}  // namespace

int fitreport(const std::string& kind, const std::string& set, const std::string& to, const std::string& start) {
  Job job;
  int d = 0, dest = -1;
  std::vector<double> values;
  std::string why;
  if (!parse(kind, job))
    return fail(
        "--fit takes poly:0 to poly:9, log, exp, power, exp:y, power:y, formula:EXPR or regress:F-L, not " + kind, 2);
  if (job.fitype != FORMULA && !start.empty()) return fail("--start goes with --fit formula:EXPR", 2);
  // The expression starts after the 8 characters of "formula:". For other kinds why stays empty
  // and the next check lets them through.
  if (job.fitype == FORMULA) why = prepare(kind.substr(8), start, *job.formula, values);
  if (!why.empty()) return fail("--fit " + kind + ": " + why, 2);
  if (job.fitype == REGRESSION && !(set.empty() && to.empty()))
    return fail("--fit " + kind + " takes its data sets from F-L and writes no curve: no --set, no --to", 2);
  if (job.fitype != REGRESSION && !digit(set, d)) return fail("--fit needs --set N, a data set 0 to 9", 2);
  if (!to.empty() && !digit(to, dest)) return fail("--to takes a data set 0 to 9, not " + to, 2);
  const Fit f = job.fitype == REGRESSION   ? fitregress(job.first, job.last)
                : job.fitype == POLYNOMIAL ? fitpoly(d, job.order)
                : job.fitype == FORMULA    ? fitformula(job.formula, values, d)
                                           : fitlog(job.fitype, d);
  const std::string what = "--fit " + kind + (job.fitype == REGRESSION ? "" : " --set " + set);
  if (!f.refused.empty()) return fail(what + ": " + f.refused, 1);
  // dest is still -1 when to is empty, as it must be for a regression, so nothing is stored then.
  if (dest >= 0) {
    const int n = putcurve(f, dest, job.order);
    if (n == 0) return fail(what + ": the curve is not defined anywhere on the x axis", 1);
    // The returned status is dropped on purpose: a partly defined curve is only warned about, and
    // the report still follows.
    if (n < 100) fail(what + ": the curve is defined at " + std::to_string(n) + " of its 100 points", 0);
    ws.pf[dest][3] = 5;  // drawn as a line alone
  }
  std::printf("%s\n", report(kind, f).dump().c_str());
  return 0;
}
