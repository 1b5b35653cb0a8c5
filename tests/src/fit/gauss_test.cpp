// The linear solver: pivot rule, failures, and double precision.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "src/fit/gauss.h"
#include "src/workspace.h"
#include "support/harness.h"

namespace {

using Rows = std::vector<std::vector<double>>;  // augmented rows, right-hand side last

// Shifts the 0-based rows to the 1-based layout that gauss reads: rows[0][0] lands in a[1][1], and
// the right-hand side in the column after the last unknown. The matrix is static, so the returned
// reference outlives the call, but the next call overwrites it. Use one system at a time.
Matrix& system(const Rows& rows) {
  static Matrix a;
  // Clears entries left by a larger earlier system, since only the cells that rows supplies are
  // written below.
  std::memset(a, 0, sizeof a);
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) a[r + 1][c + 1] = rows[r][c];
  }
  return a;
}

bool said_no_solution() { return harness::screen().find("NO UNIQUE SOLUTION!") != std::string::npos; }

TEST(Gauss, SolvesAndChoosesTheFirstRowReachingTheThreshold) {
  struct Case {
    const char* what;
    Rows rows;
    std::vector<double> solution;
    double pivot;  // abb[1][1] after the elimination
  };
  const Case cases[] = {
      {"one unknown", {{4, 10}}, {2.5}, 4},
      {"zero on the diagonal: rows exchanged with their right-hand sides", {{0, 2, 4}, {3, 1, 5}}, {1, 2}, 3},
      {"1e-9 reaches the threshold: no exchange for the larger 100 below", {{1e-9, 1, 1}, {100, 1, 2}}, {}, 1e-9},
      {"1e-12 does not: the row holding 5 becomes the pivot row", {{1e-12, 1, 1}, {5, 1, 2}}, {}, 5},
  };
  for (const Case& c : cases) {
    harness::start("");
    Matrix& a = system(c.rows);
    // gauss takes the number of unknowns less one, so two rows give o = 1 and a single equation
    // gives 0.
    const int o = static_cast<int>(c.rows.size()) - 1;
    ASSERT_TRUE(gauss(o, a)) << c.what;
    EXPECT_FLOAT_EQ(ws.abb[1][1], static_cast<float>(c.pivot)) << c.what;
    // An empty solution skips this loop, and those cases rest on the pivot and on the residuals
    // below. For the exchanged rows, 2·x2 = 4 gives 2, then 3·x1 + 2 = 5 gives 1.
    for (size_t k = 0; k < c.solution.size(); ++k) EXPECT_DOUBLE_EQ(ws.sx[k + 1], c.solution[k]) << c.what;
    for (int r = 2; r <= o + 1; ++r) EXPECT_EQ(ws.abb[r][1], 0.0f) << c.what;  // eliminated to exactly 0
    // Whatever the pivot, the solution satisfies the original equations.
    for (const auto& row : c.rows) {
      double lhs = 0;
      for (int k = 0; k <= o; ++k) lhs += row[k] * ws.sx[k + 1];
      EXPECT_NEAR(lhs, row[o + 1], 1e-6) << c.what;
    }
    EXPECT_FALSE(said_no_solution()) << c.what;
  }
}

TEST(Gauss, NoUniqueSolutionLeavesSxAsItWas) {
  struct Case {
    const char* what;
    Rows rows;
  };
  const Case cases[] = {
      {"two identical equations", {{1, 2, 3}, {1, 2, 3}}},
      {"third equation the sum of the first two: the last pivot is 0",
       {{1, 1, 1, 1}, {1, 2, 3, 2}, {2, 3, 4, 3}}},
      {"a column without a usable entry", {{0, 1, 1}, {0, 2, 1}}},
      {"one unknown with a zero coefficient", {{0, 3}}},
  };
  for (const Case& c : cases) {
    harness::start("");
    // Halves from 0.5 to 8 are exact in float, so any write to sx shows up in the exact comparison
    // after the call.
    for (int k = 1; k <= 16; ++k) ws.sx[k] = static_cast<float>(k) * 0.5f;
    const int o = static_cast<int>(c.rows.size()) - 1;
    EXPECT_FALSE(gauss(o, system(c.rows))) << c.what;
    EXPECT_TRUE(said_no_solution()) << c.what;
    for (int k = 1; k <= 16; ++k) EXPECT_EQ(ws.sx[k], static_cast<float>(k) * 0.5f) << c.what;
  }
  // The sum case reduces its last diagonal entry to exactly 0.
  harness::start("");
  // Subtracting row 1 once from row 2 and twice from row 3 leaves 0 1 2 1 in both, so the next
  // step takes the last diagonal entry to 2 - 2 = 0.
  gauss(2, system(cases[1].rows));
  EXPECT_EQ(ws.abb[3][3], 0.0f);
}

TEST(Gauss, WorksInDoublePrecision) {
  // The 8 x 8 Hilbert matrix (condition about 1.5e10) with the solution all
  // ones: beyond single precision, well within double.
  Rows rows(8, std::vector<double>(9, 0));
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      rows[r][c] = 1.0 / (r + c + 1);
      // With every unknown 1, each right-hand side is simply the sum of its row.
      rows[r][8] += rows[r][c];
    }
  }
  harness::start("");
  ASSERT_TRUE(gauss(7, system(rows)));
  for (int k = 1; k <= 8; ++k) EXPECT_NEAR(ws.sx[k], 1.0, 1e-4) << k;
}

TEST(Gauss, ASolutionBeyondTheFloatRangeIsNotStored) {
  harness::start("");
  ws.sx[1] = 7;
  // The pivot 1e-9 reaches the threshold, so the elimination accepts it and the refusal comes from
  // the quotient 1e300 / 1e-9 = 1e309. The 7 put in sx[1] must survive.
  EXPECT_FALSE(gauss(0, system({{1e-9, 1e300}})));
  EXPECT_EQ(ws.sx[1], 7.0f);
  EXPECT_NE(harness::screen().find("SOLUTION OUT OF RANGE!"), std::string::npos);
}

}  // namespace
