// The operators of the fixed optical-depth grid against the moments of a
// semi-infinite atmosphere and the published values.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "varnel7v/numerics/expi.h"
#include "varnel7v/numerics/fixed_grid.h"
#include "varnel7v/records/matxh.h"
#include "varnel7v/records/matxj.h"

namespace {

using varnel7v::ch;
using varnel7v::ck;
using varnel7v::expi;
using varnel7v::nxtau;
using varnel7v::xtau8;

// Element (k, m), 1-based: the weight of S(m) in the moment at point k.
float coefj(int k, int m) { return varnel7v::matxj.coefj[m - 1][k - 1]; }
// Same transposed storage as coefj: the matrix is indexed with the source point m first, so row k
// of the operator is the column coefh[...][k - 1].
float coefh(int k, int m) { return varnel7v::matxh.coefh[m - 1][k - 1]; }

// sum over m of coef(k, m) tau(m)^power, in binary64.
template <class Coef>
double moment(Coef coef, int k, int power) {
  // The float elements are promoted and summed in binary64, so rounding in the sum stays well
  // below the tolerances the tests use.
  double sum = 0.0;
  for (int m = 1; m <= nxtau; ++m) sum += coef(k, m) * std::pow(xtau8[m - 1], power);
  return sum;
}

// For S = 1 and S = tau in a semi-infinite atmosphere, J and H have the closed forms below in the
// exponential integrals E_n. At the surface t = 0, E_n(0) = 1/(n - 1), so the constant source
// gives J = 1 - 1/2 = 0.5 and H = 1/4. The linear source gets the looser tolerance because its
// moments grow with t.
TEST(OperatorMatrices, ConstantAndLinearSourcesGiveTheExactMoments) {
  for (int k = 1; k <= nxtau; ++k) {
    const double t = xtau8[k - 1];
    EXPECT_NEAR(moment(coefj, k, 0), 1.0 - expi(2, t) / 2.0, 4e-8) << k;
    EXPECT_NEAR(moment(coefj, k, 1), t + expi(3, t) / 2.0, 6e-7) << k;
    EXPECT_NEAR(moment(coefh, k, 0), expi(3, t) / 2.0, 4e-8) << k;
    EXPECT_NEAR(moment(coefh, k, 1), 1.0 / 3.0 - expi(4, t) / 2.0, 6e-7) << k;
  }
}

// Rows 50 and 51 are left out because their moments reach the bottom of the grid, where the source
// is not continued as a parabola. The ratio test keeps the tolerance relative, since the exact
// value grows like t^2.
TEST(OperatorMatrices, QuadraticSourceIsExactAboveTheLastTwoPoints) {
  for (int k = 1; k <= 49; ++k) {
    const double t = xtau8[k - 1];
    const double exact = t * t + 2.0 / 3.0 - expi(4, t);
    EXPECT_NEAR(moment(coefj, k, 2) / exact, 1.0, 1e-6) << k;
  }
  // Below optical depth 20 the source continues linearly.
  EXPECT_NEAR(moment(coefj, 51, 2), 399.944, 5e-4);
}

// The surface weights must reproduce the moments of S = 1 at t = 0. These are K = E4(0)/2 = 1/6
// and H = E3(0)/2 = 1/4, the latter the same value as the k = 1 case above.
TEST(OperatorMatrices, SurfaceWeightsAreKAndHOfAConstantSource) {
  double sum_k = 0.0, sum_h = 0.0;
  for (int m = 0; m < nxtau; ++m) {
    sum_k += ck[m];
    sum_h += ch[m];
    // Exact float equality: ch must be the first row of coefh bit for bit, not merely close to it.
    EXPECT_EQ(ch[m], coefh(1, m + 1)) << m + 1;
  }
  EXPECT_NEAR(sum_k, 1.0 / 6.0, 4e-8);
  EXPECT_NEAR(sum_h, 0.25, 4e-8);
}

// No element may be exactly zero. The negative elements of coefj are listed one by one, while
// those of coefh are only counted by where they sit relative to the diagonal.
TEST(OperatorMatrices, SignsOfTheElements) {
  std::vector<std::pair<int, int>> negative_j;
  int negative_h = 0, below = 0, on = 0, above = 0;
  for (int k = 1; k <= nxtau; ++k) {
    for (int m = 1; m <= nxtau; ++m) {
      EXPECT_NE(coefj(k, m), 0.0f);
      EXPECT_NE(coefh(k, m), 0.0f);
      // The pairs are collected with k in the outer loop, so the expected list must be sorted by k
      // and then by m.
      if (coefj(k, m) < 0.0f) negative_j.emplace_back(k, m);
      if (coefh(k, m) < 0.0f) {
        // Below the diagonal means the source point m lies above point k (m < k).
        ++negative_h;
        (m < k ? below : m == k ? on : above) += 1;
      }
    }
  }
  const std::vector<std::pair<int, int>> expected = {
      {45, 47}, {46, 44}, {47, 45}, {47, 51}, {48, 51},
      {49, 51}, {50, 48}, {51, 48}, {51, 49}};
  EXPECT_EQ(negative_j, expected);
  // The three position counts must add up to this total: 1272 + 11 + 3 = 1286.
  EXPECT_EQ(negative_h, 1286);
  EXPECT_EQ(below, 1272);
  EXPECT_EQ(on, 11);
  EXPECT_EQ(above, 3);
}

// Published values, each the shortest decimal of its binary32 value: the
// operators carry them bit for bit.
void expect_published(float got, float published, const char* what, int k, int m) {
  // EXPECT_EQ on floats demands identical values. Both numbers are printed so that a mismatch
  // shows how far off it is.
  EXPECT_EQ(got, published) << what << "(" << k << "," << m << ") = " << got
                            << ", published " << published;
}

TEST(OperatorMatrices, PublishedValues) {
  struct Element {
    int k, m;
    float value;
  };
  // Every fifth diagonal element, the first row, the neighbours of point 26, and all nine negative
  // elements found above.
  const Element j_values[] = {
      {1, 1, 9.797448e-06f}, {6, 6, 0.00010895204f}, {11, 11, 0.0014643357f},
      {16, 16, 0.016494775f}, {21, 21, 0.07923114f}, {26, 26, 0.19941893f},
      {31, 31, 0.2885938f}, {36, 36, 0.37099016f}, {41, 41, 0.64187324f},
      {46, 46, 0.74180937f}, {51, 51, 0.9928924f},
      {1, 2, 1.844956e-05f}, {1, 3, 1.7378785e-05f}, {1, 4, 3.2555196e-05f},
      {1, 5, 5.5143988e-05f}, {1, 49, 4.5681245e-09f}, {1, 50, 9.320449e-10f},
      {1, 51, 3.9857357e-11f},
      {26, 23, 0.029302025f}, {26, 24, 0.048128717f}, {26, 25, 0.103646666f},
      {26, 27, 0.11657578f}, {26, 28, 0.0756826f}, {26, 29, 0.058137897f},
      {26, 30, 0.04147364f}, {51, 50, 0.014281936f},
      {45, 47, -0.003762889f}, {46, 44, -0.0034818721f}, {47, 45, -0.00046618862f},
      {47, 51, -1.8528135e-05f}, {48, 51, -0.0003708712f}, {49, 51, -0.009851461f},
      {50, 48, -0.009298859f}, {51, 48, -0.00012319315f}, {51, 49, -0.0071470304f},
  };
  for (const Element& e : j_values) expect_published(coefj(e.k, e.m), e.value, "coefj", e.k, e.m);
  const Element h_values[] = {
      {26, 23, -0.0152741475f}, {26, 24, -0.023868138f}, {26, 25, -0.04471876f},
      {26, 26, -0.0007971118f}, {26, 27, 0.0516632f}, {26, 28, 0.038809076f},
      {26, 29, 0.033227764f}, {26, 30, 0.025573857f},
      {51, 49, 0.0026061628f}, {51, 50, -0.17171687f}, {51, 51, 0.16914073f},
  };
  for (const Element& e : h_values) expect_published(coefh(e.k, e.m), e.value, "coefh", e.k, e.m);

  const float ck_published[nxtau] = {
      3.577719e-07f, 7.457304e-07f, 7.605752e-07f, 1.4909111e-06f, 2.6701618e-06f,
      4.567939e-06f, 8.089561e-06f, 1.4863294e-05f, 2.669283e-05f, 4.5652985e-05f,
      8.081349e-05f, 0.00014836332f, 0.00026605235f, 0.0004397713f, 0.0008250882f,
      0.0012944073f, 0.0016768086f, 0.0029897369f, 0.004683147f, 0.0058485526f,
      0.007648547f, 0.009631558f, 0.011641958f, 0.013855174f, 0.015484098f,
      0.014287799f, 0.01259303f, 0.011798314f, 0.010971719f, 0.008983207f,
      0.007599509f, 0.0063880803f, 0.004868542f, 0.003915686f, 0.0025139884f,
      0.0020014239f, 0.0017006921f, 0.0011405832f, 0.0006802921f, 0.00038009707f,
      0.00015770538f, 4.3170654e-05f, 1.5179535e-05f, 4.985764e-06f, 1.9297922e-06f,
      6.639572e-07f, 7.652367e-08f, 1.8493367e-08f, 4.1259622e-09f, 8.4733437e-10f,
      3.8179196e-11f};
  const float ch_published[nxtau] = {
      7.1552813e-07f, 1.4914269e-06f, 1.5210658e-06f, 2.9815083e-06f, 5.3394106e-06f,
      9.133297e-06f, 1.6171594e-05f, 2.9703599e-05f, 5.331666e-05f, 9.111542e-05f,
      0.00016108464f, 0.00029511805f, 0.0005274503f, 0.00086793955f, 0.0016149841f,
      0.002507209f, 0.0032099427f, 0.005619125f, 0.008608727f, 0.010470649f,
      0.013311035f, 0.016263567f, 0.019028883f, 0.021887721f, 0.023601543f,
      0.021081954f, 0.018034508f, 0.016478607f, 0.014938271f, 0.0119676525f,
      0.009902136f, 0.008177661f, 0.0061125252f, 0.004840357f, 0.003060782f,
      0.0024051256f, 0.002017127f, 0.0013328808f, 0.00078353024f, 0.00043142834f,
      0.00017650459f, 4.75738e-05f, 1.659637e-05f, 5.4111797e-06f, 2.0804357e-06f,
      7.1161264e-07f, 8.08789e-08f, 1.951305e-08f, 4.336383e-09f, 8.877656e-10f,
      3.9023642e-11f};
  for (int m = 0; m < nxtau; ++m) {
    expect_published(ck[m], ck_published[m], "ck", 1, m + 1);
    expect_published(ch[m], ch_published[m], "ch", 1, m + 1);
    // Ties the published surface weights to row 1 of coefh, repeating the exact check of the
    // surface-weights test.
    expect_published(coefh(1, m + 1), ch_published[m], "coefh", 1, m + 1);
  }
}

}  // namespace
