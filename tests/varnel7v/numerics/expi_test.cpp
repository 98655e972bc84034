// Exponential integrals against tabulated values.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>

#include "varnel7v/numerics/expi.h"

namespace {

using varnel7v::expi;

// E1, E2, E3 and E5 to 17 digits (where the classical tables of Abramowitz
// and Stegun list them, they agree: E1(1) = 0.21938393439552, E1(2) =
// 0.04890051070806, E2(1) = 0.14849550677592, E3(1) = 0.10969196719776).
struct Row {
  double x, e1, e2, e3, e5;
};
constexpr Row table[] = {
    {0.01, 4.03792957653811381e+00, 9.49670537983786914e-01, 4.90276564184665092e-01, 2.46691502547202579e-01},
    {0.1, 1.82292395841939062e+00, 7.22545022194020496e-01, 4.16291457908278757e-01, 2.19015952240280461e-01},
    {0.5, 5.59773594776160812e-01, 3.26643862324553018e-01, 2.21604364275178457e-01, 1.30977311695864848e-01},
    {1, 2.19383934395520274e-01, 1.48495506775922048e-01, 1.09691967197760137e-01, 7.04542374617203983e-02},
    {2, 4.89005107080611196e-02, 3.75342618204904528e-02, 3.01333797978158932e-02, 2.13224002023230221e-02},
    {3.5, 6.97013985754839292e-03, 5.80189392089912552e-03, 4.94537734958578071e-03, 3.79018173510554694e-03},
    {4, 3.77935240984890648e-03, 3.19822924933855438e-03, 2.76136094568998139e-03, 2.15551135352546016e-03},
    {4.5, 2.07340075471461443e-03, 1.77869314202654155e-03, 1.55243869956143476e-03, 1.23111573822963285e-03},
    {7, 1.15481731610338216e-04, 1.03509844282148693e-04, 9.36565277897376786e-05, 7.84701666232567847e-05},
    {10, 4.15696892968532428e-06, 3.83024046563160876e-06, 3.54876255308438196e-06, 3.08972891425368627e-06},
    {20, 9.83552529064988169e-11, 9.40485643085814899e-11, 9.00911681334640151e-11, 8.30713059941769143e-11},
    {50, 3.78326402955045902e-24, 3.71178331886882737e-24, 3.64290942647520498e-24, 3.51244006313323941e-24},
};

double relative(double got, double want) { return std::abs(got / want - 1.0); }

TEST(Expi, FirstOrderMatchesTheTableToFourteenDigits) {
  for (const Row& r : table) EXPECT_LT(relative(expi(1, r.x), r.e1), 5e-15) << r.x;
}

TEST(Expi, HigherOrdersFollowByRecurrence) {
  // The upward recurrence amplifies the error of E1 by up to x per order.
  for (const Row& r : table) {
    const double growth = std::max(r.x, 1.0);
    EXPECT_LT(relative(expi(2, r.x), r.e2), 1e-14 * growth) << r.x;
    EXPECT_LT(relative(expi(3, r.x), r.e3), 1e-14 * growth * growth) << r.x;
    EXPECT_LT(relative(expi(5, r.x), r.e5), 1e-14 * std::pow(growth, 4)) << r.x;
  }
}

TEST(Expi, ZeroArgument) {
  EXPECT_EQ(expi(2, 0.0), 1.0);
  EXPECT_EQ(expi(3, 0.0), 0.5);
  EXPECT_EQ(expi(1, 0.0), 0.0);
}

TEST(Expi, OrderAfterOrderAtOneArgument) {
  // The kept first order serves the next call at the same argument.
  const double e1 = expi(1, 2.0);
  EXPECT_LT(relative(expi(3, 2.0), table[4].e3), 2e-14);
  EXPECT_EQ(expi(1, 2.0), e1);
}

TEST(Expi, PairGivesTheThirdOrderOfEachArgumentBitForBit) {
  // Every pairing of the ranges of the fits (both lanes in one range, or
  // in two), their borders, zero, a negative argument and a NaN.
  const double x[] = {0.003, 0.01,  0.7,  1.0,  1.0000001, 2.5, 4.0,
                      4.2,   9.99,  37.0, 0.0,  -0.5,      std::nan("")};
  const varnel7v::ExpiCache kept_before = varnel7v::expi_cache;
  for (double a : x) {
    for (double b : x) {
      const varnel7v::ExpiPair e = varnel7v::expi3_pair(varnel7v::ExpiPair{a, b});
      EXPECT_EQ(std::bit_cast<std::uint64_t>(e[0]),
                std::bit_cast<std::uint64_t>(expi(3, a)))
          << a << " beside " << b;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(e[1]),
                std::bit_cast<std::uint64_t>(expi(3, b)))
          << b << " beside " << a;
    }
  }
  // The pair leaves the kept argument of expi alone.
  varnel7v::expi_cache = kept_before;
  (void)varnel7v::expi3_pair(varnel7v::ExpiPair{0.25, 0.5});
  EXPECT_EQ(std::bit_cast<std::uint64_t>(varnel7v::expi_cache.x1),
            std::bit_cast<std::uint64_t>(kept_before.x1));
}

}  // namespace
