// Fits, running integrals, interpolation and derivatives of tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <vector>

#include "varnel7v/numerics/deriv.h"
#include "varnel7v/numerics/integ.h"
#include "varnel7v/numerics/map1.h"
#include "varnel7v/numerics/parcoe.h"

namespace {

using ::testing::ExitedWithCode;
using varnel7v::deriv;
using varnel7v::integ;
using varnel7v::map1;
using varnel7v::parcoe;

// Tables are vectors of exactly their length, so that the sanitized build
// catches any access past them.
std::vector<double> sampled(const std::vector<double>& x, double (*f)(double)) {
  // The result has exactly the length of x, so callers that pass it as a table also pass a vector
  // of exactly that table's length.
  std::vector<double> y(x.size());
  std::transform(x.begin(), x.end(), y.begin(), f);
  return y;
}
double square(double x) { return x * x; }
double line(double x) { return 3.0 - 2.5 * x; }

// parcoe gives interval i the quadratic a + b x + c x^2, written below in Horner form. Both end
// nodes of each interval i < n - 1 must be reproduced to within 1e-12; entry n - 1 has no interval
// of its own, but its c must still be zero.
TEST(Parcoe, EveryPieceJoinsItsIntervalEnds) {
  const std::vector<double> x = {0.1, 0.3, 0.4, 0.9, 1.7, 2.0, 2.2, 3.5, 4.0};
  const std::vector<double> f = {1.0, -2.0, 0.5, 4.0, 4.1, -1.0, 0.0, 2.0, 7.0};
  const int n = static_cast<int>(x.size());
  std::vector<double> a(n), b(n), c(n);
  parcoe(f, x, a, b, c, n);
  for (int i = 0; i + 1 < n; ++i) {
    for (int end : {i, i + 1}) {
      EXPECT_NEAR(a[i] + (b[i] + c[i] * x[end]) * x[end], f[end], 1e-12)
          << "interval " << i + 1 << ", point " << end + 1;
    }
  }
  // The first three intervals and the last are chords.
  for (int i : {0, 1, 2, n - 2, n - 1}) EXPECT_EQ(c[i], 0.0) << i + 1;
}

// With three points every piece is a chord. The slopes are (4 - 1)/(2 - 1) = 3 and (16 - 4)/(4 -
// 2) = 6, and the last entry repeats the last chord.
TEST(Parcoe, ThreePointsGiveChords) {
  const std::vector<double> x = {1.0, 2.0, 4.0}, f = {1.0, 4.0, 16.0};
  std::vector<double> a(3), b(3), c(3);
  parcoe(f, x, a, b, c, 3);
  EXPECT_EQ(c, std::vector<double>({0.0, 0.0, 0.0}));
  EXPECT_DOUBLE_EQ(b[0], 3.0);
  EXPECT_DOUBLE_EQ(b[1], 6.0);
  EXPECT_DOUBLE_EQ(b[2], 6.0);
}

// fint[0] is the starting value, returned unchanged. One trapezoid adds (3 + 7)/2 * 1.5 = 7.5.
TEST(Integ, TwoPointsAreOneTrapezoid) {
  const std::vector<double> x = {0.5, 2.0}, f = {3.0, 7.0};
  std::vector<double> fint(2);
  integ(x, f, fint, 2, 1.25);
  EXPECT_EQ(fint[0], 1.25);
  EXPECT_DOUBLE_EQ(fint[1], 1.25 + 5.0 * 1.5);
}

TEST(Integ, ParabolaIsExactBetweenTheChordIntervals) {
  // x^2 on 0..9: intervals 1-3 and 9 are chords (trapezoids), 4-8 exact.
  std::vector<double> x(10);
  for (int i = 0; i < 10; ++i) x[i] = i;
  const std::vector<double> f = sampled(x, square);
  std::vector<double> fint(10);
  integ(x, f, fint, 10, 0.0);
  // Trapezoids over the first three intervals: (0 + 1)/2 + (1 + 4)/2 + (4 + 9)/2 = 9.5. Intervals
  // 4 to 8 then add the exact (k^3 - 27)/3, and the last adds (64 + 81)/2 = 72.5.
  const double chord3 = 0.5 + 2.5 + 6.5;
  const std::vector<double> expected = {
      0.0, 0.5, 3.0, chord3, chord3 + (64 - 27) / 3.0, chord3 + (125 - 27) / 3.0,
      chord3 + (216 - 27) / 3.0, chord3 + (343 - 27) / 3.0,
      chord3 + (512 - 27) / 3.0, chord3 + (512 - 27) / 3.0 + 72.5};
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(fint[i], expected[i], 1e-12) << i + 1;
}

TEST(Integ, LinearFunctionIsExactOnUnevenSteps) {
  const std::vector<double> x = {1e-3, 0.01, 0.02, 0.5, 0.7, 3.0, 3.1, 9.0};
  const std::vector<double> f = sampled(x, line);
  std::vector<double> fint(x.size());
  integ(x, f, fint, static_cast<int>(x.size()), 0.0);
  for (std::size_t i = 0; i < x.size(); ++i) {
    // The integral of 3 - 2.5 x from x[0] to x[i].
    const double exact = 3.0 * (x[i] - x[0]) - 1.25 * (x[i] * x[i] - x[0] * x[0]);
    EXPECT_NEAR(fint[i], exact, 1e-13) << i + 1;
  }
}

// 99 points is the largest table integ accepts. A longer one makes it exit with code 1 and this
// message.
TEST(IntegDeath, MoreThanNinetyNinePointsStopTheRun) {
  std::vector<double> x(100), f(100), fint(100);
  for (int i = 0; i < 100; ++i) x[i] = i;
  EXPECT_EXIT(integ(x, f, fint, 100, 0.0), ExitedWithCode(1),
              "integ: table length 100 exceeds");
}

// When every old abscissa is requested, the returned bracket is n - 1 = 7.
TEST(Map1, OldAbscissaeReturnTheOldValues) {
  const std::vector<double> x = {0.0, 0.5, 1.0, 1.8, 2.0, 2.9, 4.0, 4.5};
  const std::vector<double> f = {2.0, -1.0, 3.0, 0.0, 5.0, 1.0, 1.5, -2.0};
  std::vector<double> fnew(x.size());
  const int n = static_cast<int>(x.size());
  EXPECT_EQ(map1(x, f, n, x, fnew, n), n - 1);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(fnew[i], f[i], 1e-13) << i + 1;
}

TEST(Map1, ParabolaIsExactFromTheThirdInterval) {
  // x^2 sampled at 0..9: chords in intervals 1 and 2 and beyond the ends,
  // exact in intervals 3 to 9.
  std::vector<double> x(10);
  for (int i = 0; i < 10; ++i) x[i] = i;
  const std::vector<double> f = sampled(x, square);
  struct Case {
    double at, expected;
  };
  // The points outside the table extend the nearest chord: -1 on the chord through (0, 0) and (1,
  // 1), and 10 on the chord through (8, 64) and (9, 81), giving 81 + 17 = 98.
  const Case cases[] = {
      {-1.0, -1.0},         // below the table: first chord
      {0.5, 0.5},           // interval 1: chord 0..1
      {1.5, 2.5},           // interval 2: chord 1..4
      {2.25, 2.25 * 2.25},  // interval 3
      {5.5, 30.25},
      {8.75, 8.75 * 8.75},  // last interval: parabola from above
      {9.0, 81.0},
      {10.0, 98.0},         // beyond: chord 64..81
  };
  std::vector<double> xnew, fnew(std::size(cases));
  for (const Case& c : cases) xnew.push_back(c.at);
  // 9 is the bracket of the last request, 10.0, the largest value possible for a 10-point table.
  EXPECT_EQ(map1(x, f, 10, xnew, fnew, static_cast<int>(xnew.size())), 9);
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_NEAR(fnew[k], cases[k].expected, 1e-12) << "x = " << cases[k].at;
  }
}

// map1 returns the 1-based interval of the last request only, capped at n - 1 = 5. For example,
// 3.5 lies between 3 and 4, giving 3, while 6.0 and 100.0 both give 5.
TEST(Map1, ReturnsTheBracketOfTheLastPoint) {
  const std::vector<double> x = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
  const std::vector<double> f = {1.0, 3.0, 2.0, 5.0, 4.0, 6.0};
  struct Case {
    std::vector<double> xnew;
    int expected;
  };
  const Case cases[] = {
      {{0.0, 1.5}, 1}, {{1.0, 3.5}, 3}, {{2.0, 5.999}, 5}, {{6.0}, 5}, {{2.0, 100.0}, 5},
  };
  for (const Case& c : cases) {
    std::vector<double> fnew(c.xnew.size());
    EXPECT_EQ(map1(x, f, 6, c.xnew, fnew, static_cast<int>(c.xnew.size())),
              c.expected)
        << "last point " << c.xnew.back();
  }
}

TEST(Map1, ThreePointsInterpolateAlongChords) {
  const std::vector<double> x = {0.0, 1.0, 3.0}, f = {0.0, 1.0, 9.0};
  const std::vector<double> xnew = {0.5, 2.0};
  std::vector<double> fnew(2);
  EXPECT_EQ(map1(x, f, 3, xnew, fnew, 1), 1);
  EXPECT_DOUBLE_EQ(fnew[0], 0.5);
  EXPECT_EQ(map1(x, f, 3, xnew, fnew, 2), 2);
  EXPECT_DOUBLE_EQ(fnew[1], 5.0);
}

// The bracket index of a single point by map1's own rule: the search
// upward from the first interval, with no memory of earlier points.
int linear_index(const std::vector<double>& xold, double x) {
  const int nold = static_cast<int>(xold.size());
  // This is a 0-based result. Runs of equal abscissae are all passed, so x = 1 in {0, 1, 1, 1,
  // 2.5, ...} gives 3. A NaN fails every comparison and gives 0, as does any x below xold[1].
  int l = 2;
  while (l <= nold && x >= xold[l - 1]) ++l;
  // Requests at or beyond the last node give nold - 1.
  return l - 2;
}

// Every starting hint must lead to the same bracket as the plain upward search, including for NaN,
// infinities and points on repeated nodes.
TEST(Map1Single, SearchFromAnyHintFindsTheBracketOfAPlainSearch) {
  const double nan = std::nan("");
  const double inf = HUGE_VAL;
  // Repeated abscissae; requests falling, repeated, on the nodes, NaN,
  // infinite and beyond both ends.
  const std::vector<std::vector<double>> tables = {
      {1.0, 2.0},
      {0.0, 1.0, 1.0, 1.0, 2.5, 3.0, 3.0, 4.0},
      {-3.0, -2.0, -1.0, 0.0, 1.0, 2.0, 3.0, 4.0, 5.0},
  };
  const std::vector<double> requests = {
      -10.0, 0.0, 0.5, 1.0, 1.0, 2.9, 3.0, 2.0, -1.0, nan, 1.0, 5.0, 4.0,
      6.0,   nan, 7.0, -inf, inf, 3.5, 0.999, 2.5, -3.0, -2.5, 4.5, nan};
  for (const auto& xold : tables) {
    const int nold = static_cast<int>(xold.size());
    for (int hint = 0; hint < nold; ++hint) {
      for (double x : requests) {
        EXPECT_EQ(varnel7v::map1_single_index(xold, nold, x, hint),
                  linear_index(xold, x))
            << "table of " << nold << ", hint " << hint << ", x = " << x;
      }
    }
    // Carried from each request to the next, as a caller does.
    int hint = 0;
    // Each result becomes the next hint, so rising, falling and NaN requests are all met from
    // arbitrary earlier positions.
    for (double x : requests) {
      hint = varnel7v::map1_single_index(xold, nold, x, hint);
      EXPECT_EQ(hint, linear_index(xold, x)) << "table of " << nold
                                              << ", x = " << x;
    }
  }
}

// The precomputed table of pieces and a piece built alone for one bracket must both give map1's
// value at a single point. The flat stretch f = 0, 0 is part of the table.
TEST(Map1Single, PiecesGiveMap1AtOnePointBitForBit) {
  const std::vector<double> x = {0.0, 0.5, 1.0, 1.8, 2.0, 2.9, 4.0, 4.5};
  const std::vector<double> f = {2.0, -1.0, 3.0, 0.0, 0.0, 1.0, 1.5, -2.0};
  const int n = static_cast<int>(x.size());
  std::vector<varnel7v::Map1Piece> pieces(x.size());
  varnel7v::map1_single_pieces(x, f, n, pieces);
  int hint = 0;
  for (double at : {-1.0, 0.0, 0.25, 0.75, 1.0, 1.9, 1.8, 2.5, 3.5, 4.0,
                    4.25, 4.5, 9.0, 0.1, std::nan(""), 3.0}) {
    double expected = 0.0;
    map1(x, f, n, std::span(&at, 1), std::span(&expected, 1), 1);
    hint = varnel7v::map1_single_index(x, n, at, hint);
    const double got = varnel7v::map1_single_value(pieces[hint], at);
    // The values are compared as bit patterns, so NaN results and the sign of zero must match too,
    // which == on doubles would not check.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got),
              std::bit_cast<std::uint64_t>(expected))
        << "x = " << at;
    const double alone = varnel7v::map1_single_value(
        varnel7v::map1_single_piece(x, f, n, hint), at);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(alone),
              std::bit_cast<std::uint64_t>(expected))
        << "x = " << at;
  }
}

// map1_pair interpolates two tables that share one abscissa set. Each result must equal a separate
// map1 call on that table alone, and the returned bracket must equal map1's.
TEST(Map1Pair, EachTableIsMap1OfItAloneBitForBit) {
  const double nan = std::nan("");
  const std::vector<double> x = {0.0, 0.5, 1.0, 1.8, 2.0, 2.9, 4.0, 4.5, 6.0};
  // Flat stretches (a forward parabola with no curvature), a NaN, an
  // infinity, signed zeros, and one table a straight line.
  const std::vector<std::vector<double>> tables = {
      {2.0, -1.0, 3.0, 3.0, 3.0, 3.0, 1.5, -2.0, 0.0},
      {1.0, 2.0, 3.0, nan, 5.0, 6.0, -0.0, 0.0, 1.0},
      {0.0, -0.0, 0.0, 1e300, HUGE_VAL, 2.0, 1.0, 1.0, 1e-300},
      sampled(x, line),
  };
  // Requests rising across single and several brackets, repeating,
  // falling, NaN, and beyond both ends.
  const std::vector<double> xnew = {-1.0, 0.0, 0.2, 0.6, 0.6, 1.9, 2.0, 1.5,
                                    3.0, 4.6, 4.7, nan, 4.0, 5.9, 6.0, 7.0,
                                    2.0};
  const int n = static_cast<int>(x.size());
  const int m = static_cast<int>(xnew.size());
  const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  for (std::size_t t1 = 0; t1 < tables.size(); ++t1) {
    for (std::size_t t2 = 0; t2 < tables.size(); ++t2) {
      // Every prefix of the requests, so that every returned bracket is
      // compared.
      for (int nnew = 0; nnew <= m; ++nnew) {
        std::vector<double> one(m), two(m), pair1(m), pair2(m);
        const int l1 = map1(x, tables[t1], n, xnew, one, nnew);
        const int l2 = map1(x, tables[t2], n, xnew, two, nnew);
        // The bracket depends only on the abscissae and requests, not on the table values.
        EXPECT_EQ(l1, l2);
        EXPECT_EQ(varnel7v::map1_pair(x, tables[t1], tables[t2], n, xnew,
                                      pair1, pair2, nnew),
                  l1);
        for (int k = 0; k < nnew; ++k) {
          SCOPED_TRACE(::testing::Message() << "tables " << t1 << ", " << t2
                                            << ", point " << k);
          EXPECT_EQ(bits(pair1[k]), bits(one[k]));
          EXPECT_EQ(bits(pair2[k]), bits(two[k]));
        }
      }
    }
  }
}

TEST(Map1Death, CountsBeyondTheArraysStopTheRun) {
  const std::vector<double> x = {1.0, 2.0, 3.0}, f = {1.0, 2.0, 3.0};
  std::vector<double> fnew(2);
  // Both counts are checked against the vector sizes: an old length of 4 over 3-element tables,
  // and 3 new points into a 2-element output.
  EXPECT_EXIT(map1(x, f, 4, x, fnew, 2), ExitedWithCode(1),
              "map1: old table length 4 exceeds");
  EXPECT_EXIT(map1(x, f, 3, x, fnew, 3), ExitedWithCode(1),
              "map1: new point count 3 exceeds");
}

// With two points and with uneven steps, every slope, ends included, must equal the slope -2.5 of
// the line.
TEST(Deriv, LinearFunctionGivesItsSlope) {
  for (const std::vector<double>& x :
       {std::vector<double>{0.5, 2.0}, std::vector<double>{1e-3, 0.01, 0.3, 0.31, 2.0, 7.5}}) {
    const std::vector<double> f = sampled(x, line);
    std::vector<double> d(x.size());
    deriv(x, f, d, static_cast<int>(x.size()));
    for (double slope : d) EXPECT_NEAR(slope, -2.5, 1e-12);
  }
}

TEST(Deriv, FollowsASmoothFunction) {
  std::vector<double> x(60);
  for (int i = 0; i < 60; ++i) x[i] = 0.1 + 0.05 * i;
  const std::vector<double> f = sampled(x, [](double t) { return std::exp(-t); });
  std::vector<double> d(60);
  deriv(x, f, d, 60);
  // The derivative of exp(-t) is -exp(-t), so d / -f should be 1. The two end points are skipped,
  // since they take chord slopes.
  for (int i = 1; i < 59; ++i) EXPECT_NEAR(d[i] / -f[i], 1.0, 1e-3) << x[i];
}

TEST(Deriv, ZerosAroundAPointGiveZero) {
  const std::vector<double> x = {1.0, 2.0, 3.0, 4.0}, f = {0.0, 0.0, 0.0, 5.0};
  std::vector<double> d(4);
  deriv(x, f, d, 4);
  // Point 2 has zeros on both sides, so its slope must be exactly zero; the 5 at point 4 must not
  // reach it.
  EXPECT_EQ(d[1], 0.0);
}

TEST(Deriv, DecreasingAbscissaeGiveTheSlopesOfTheReversedTable) {
  // Includes a flat chord, where the slope must stay finite.
  const std::vector<double> x = {0.2, 0.5, 1.1, 1.6, 2.4, 3.0};
  const std::vector<double> f = {1.0, 1.0, 2.0, -0.5, 0.3, 0.3};
  std::vector<double> rx(x.rbegin(), x.rend()), rf(f.rbegin(), f.rend());
  std::vector<double> d(6), rd(6);
  deriv(x, f, d, 6);
  deriv(rx, rf, rd, 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(std::isfinite(rd[5 - i]));
    // Point i of the table is point 5 - i of the reversed table, and their slopes must be
    // identical.
    EXPECT_EQ(rd[5 - i], d[i]) << i + 1;
  }
}

TEST(Deriv, InnerSlopeDependsOnlyOnItsNeighboursBitForBit) {
  // The slope of an inner point is the same, bit for bit, whichever
  // position it holds in the table (inner points are computed two at a
  // time, and a shift by one changes the pairing), for tables of odd and
  // even length with flat, zero, negative and steep stretches.
  const std::vector<double> x = {1e-4, 3e-4, 0.002, 0.01, 0.05, 0.2, 0.7,
                                 1.5,  3.0,  7.0,   20.0, 60.0, 200.0};
  const std::vector<double> f = {0.0, 0.0, 0.0, 4.0, -2.0, -2.0, 1e6,
                                 3.0, 1e-9, 2.5, 2.5, -7.0, 0.1};
  // Each shift leaves at least three points. The points compared, j = shift + 1 to n - 2, are
  // inner in both tables, and their positions in the shifted table differ by the shift.
  for (int n = 3; n <= 13; ++n) {
    for (int shift = 1; shift + 3 <= n; ++shift) {
      std::vector<double> d(n), ds(n - shift);
      deriv(x, f, d, n);
      const std::vector<double> xs(x.begin() + shift, x.begin() + n);
      const std::vector<double> fs(f.begin() + shift, f.begin() + n);
      deriv(xs, fs, ds, n - shift);
      for (int j = shift + 1; j < n - 1; ++j) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(d[j]),
                  std::bit_cast<std::uint64_t>(ds[j - shift]))
            << "n " << n << " shift " << shift << " point " << j;
      }
      // The end points take the slopes of their chords.
      EXPECT_EQ(d[0], (f[1] - f[0]) / (x[1] - x[0]));
      // Both end slopes must equal their chord quotients exactly, whatever n is.
      EXPECT_EQ(d[n - 1], (f[n - 1] - f[n - 2]) / (x[n - 1] - x[n - 2]));
    }
  }
}

}  // namespace
