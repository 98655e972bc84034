// Gauss-Jordan solution of dense linear systems.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "varnel7v/numerics/solvit.h"

namespace {

using ::testing::ExitedWithCode;
using varnel7v::solvit;

TEST(Solvit, OneByOne) {
  std::vector<double> a = {4.0}, b = {2.0};
  std::vector<std::int32_t> ipivot = {7};
  solvit(a, 1, b, ipivot);
  EXPECT_EQ(b[0], 0.5);
  EXPECT_EQ(a[0], 0.25);
}

TEST(Solvit, FirstLargestElementInRowOrderIsThePivot) {
  // [[0, 1], [1, 0]] x = (2, 3); first index fastest in storage.
  std::vector<double> a = {0.0, 1.0, 1.0, 0.0}, b = {2.0, 3.0};
  std::vector<std::int32_t> ipivot(2);
  solvit(a, 2, b, ipivot);
  EXPECT_EQ(b, std::vector<double>({3.0, 2.0}));
}

TEST(Solvit, SolvesAStatisticalEquilibriumSizedSystem) {
  // A 6 x 6 system with the known solution 1..6; the pivot indices start
  // as garbage, as work storage may.
  const int n = 6;
  std::vector<double> a(n * n), x = {1, 2, 3, 4, 5, 6}, b(n, 0.0);
  for (int j = 0; j < n; ++j) {
    for (int k = 0; k < n; ++k) {
      a[k * n + j] = (j == k ? 10.0 : 0.0) + 1.0 / (1.0 + j + 2.0 * k) - 0.3 * (k % 2);
    }
  }
  for (int j = 0; j < n; ++j) {
    for (int k = 0; k < n; ++k) b[j] += a[k * n + j] * x[k];
  }
  std::vector<std::int32_t> ipivot(n, 1);
  solvit(a, n, b, ipivot);
  for (int j = 0; j < n; ++j) EXPECT_NEAR(b[j], x[j], 1e-13) << j + 1;
}

TEST(SolvitDeath, SingularMatrixStopsTheRun) {
  std::vector<double> a = {1.0, 2.0, 2.0, 4.0}, b = {1.0, 1.0};
  std::vector<std::int32_t> ipivot(2);
  EXPECT_EXIT(solvit(a, 2, b, ipivot), ExitedWithCode(1),
              "solvit: singular matrix");
}

}  // namespace
