// Integer powers in extended precision, and the fixed power-of-ten rule.
#include <gtest/gtest.h>

#include <cmath>
#include <quadmath.h>
#include <random>

#include "common/powers.h"

namespace {

TEST(Powers, ExactCasesAndConventions) {
  EXPECT_EQ(common::ipow(3.7, 0), 1.0);
  EXPECT_EQ(common::ipow(0.0, 0), 1.0);
  EXPECT_EQ(common::ipow(2.0, 10), 1024.0);
  EXPECT_EQ(common::ipow(-3.0, 3), -27.0);
  EXPECT_EQ(common::ipow(2.0, -3), 0.125);
  EXPECT_EQ(common::ipow(10.0, 22), 1e22);
  EXPECT_TRUE(std::isinf(common::ipow(0.0, -1)));
}

// The extended-precision product rounded once is within about half an ulp of the
// exact power for moderate exponents (checked against 113-bit arithmetic),
// where a binary64 square-and-multiply drifts by several ulp.
TEST(Powers, RoundedOnceFromExtendedPrecision) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> base(0.5, 2.0);
  std::uniform_int_distribution<int> exponent(-40, 40);
  for (int i = 0; i < 2000; ++i) {
    const double x = base(rng);
    const int n = exponent(rng);
    __float128 exact = 1;
    for (int k = 0; k < std::abs(n); ++k) exact *= x;
    if (n < 0) exact = 1 / exact;
    const double got = common::ipow(x, n);
    const double ulp = std::nextafter(got, INFINITY) - got;
    EXPECT_LE(std::fabs(static_cast<double>(exact - static_cast<__float128>(got))),
              0.51 * ulp) << x << "^" << n;
  }
}

TEST(Powers, PowerOfTenUsesItsOwnConstant) {
  EXPECT_EQ(common::exp10_fixed(2.0), std::exp(2.30258509299405 * 2.0));
  EXPECT_NEAR(common::exp10_fixed(-3.48), 3.311311214825911e-4, 1e-16);
}

}  // namespace
