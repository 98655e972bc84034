// The fixed-grid iteration and moments keep the binary32 operation order of
// their plain forms bit for bit: every row sum runs over m = 1..51 in
// increasing order, without fused multiply-adds, whatever order the fast
// code evaluates the rows and their parts in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "varnel7v/numerics/fixed_grid_iteration.h"
#include "varnel7v/numerics/fixed_grid_moments.h"
#include "varnel7v/records/matxh.h"
#include "varnel7v/records/matxj.h"

namespace {

using varnel7v::nxtau;
using varnel7v::detail::GridFloats;

// The sweep in its plain form: row by row from the bottom, J(k) summed over
// all m in increasing order, the floor applied in binary64.
int plain_iteration(GridFloats& xs, const GridFloats& xsbar, const GridFloats& xalpha,
                    const GridFloats& diag) {
  for (int sweep = 1; sweep <= 51; ++sweep) {
    bool changed = false;
    for (int k = nxtau - 1; k >= 0; --k) {
      float delta = 0.0f;
      for (int m = 0; m < nxtau; ++m) delta += varnel7v::matxj.coefj[m][k] * xs[m];
      delta = (delta * xalpha[k] + xsbar[k] - xs[k]) / diag[k];
      if (std::abs(delta / xs[k]) > 1e-5f) changed = true;
      xs[k] = static_cast<float>(std::max(static_cast<double>(xs[k] + delta), 1e-38));
    }
    if (!changed) return sweep;
  }
  return 51;
}

struct Problem {
  GridFloats xs, xsbar, xalpha, diag;
};

// Thermal source s(l) and scattering fraction alpha(l) at grid point l.
template <class Source, class Alpha>
Problem problem(Source s, Alpha alpha) {
  Problem p;
  for (int l = 0; l < nxtau; ++l) {
    const float sbar = static_cast<float>(std::max(s(l), 1e-38));
    const float a = static_cast<float>(alpha(l));
    p.xalpha[l] = a;
    p.xs[l] = sbar;
    p.diag[l] = 1.0f - a * varnel7v::matxj.coefj[l][l];
    p.xsbar[l] = (1.0f - a) * sbar;
  }
  return p;
}

void expect_same_as_plain(Problem p, const char* what) {
  Problem q = p;
  const int sweeps = varnel7v::detail::iterate_fixed_grid(p.xs, p.xsbar, p.xalpha, p.diag);
  const int plain_sweeps = plain_iteration(q.xs, q.xsbar, q.xalpha, q.diag);
  EXPECT_EQ(sweeps, plain_sweeps) << what;
  EXPECT_EQ(std::memcmp(p.xs.data(), q.xs.data(), sizeof p.xs), 0) << what;
}

TEST(FixedGridIteration, SameBitsAsThePlainSweep) {
  expect_same_as_plain(problem([](int) { return 1.0; }, [](int) { return 0.0; }), "absorption");
  expect_same_as_plain(problem([](int l) { return 1.0 + l; }, [](int) { return 0.5; }), "albedo 0.5");
  expect_same_as_plain(problem([](int l) { return std::exp(0.3 * l); }, [](int) { return 0.9; }),
                       "albedo 0.9");
  expect_same_as_plain(problem([](int) { return 3.0; }, [](int) { return 0.9999; }),
                       "sweep cap");
  expect_same_as_plain(
      problem([](int l) { return 1e-3 * std::sin(0.7 * l) + 1.1e-3; },
              [](int l) { return 0.5 + 0.49 * std::cos(1.3 * l); }),
      "varying albedo");
  // Thermal sources far below the smallest normal binary32 value, where
  // the floor at 1e-38 acts.
  expect_same_as_plain(problem([](int l) { return l % 3 == 0 ? 1e-39 : 1e-45; },
                               [](int l) { return l % 2 == 0 ? 0.99 : 0.2; }),
                       "floor");
}

TEST(FixedGridMoments, SameBitsAsThePlainSums) {
  GridFloats xs;
  for (int l = 0; l < nxtau; ++l) xs[l] = static_cast<float>(1.0 + 3.0 * l + std::sin(l));
  GridFloats xjs, xh;
  varnel7v::detail::fixed_grid_moments(xs, xjs, xh);
  for (int k = 0; k < nxtau; ++k) {
    float js = -xs[k], h = 0.0f;
    for (int m = 0; m < nxtau; ++m) {
      js += varnel7v::matxj.coefj[m][k] * xs[m];
      h += varnel7v::matxh.coefh[m][k] * xs[m];
    }
    EXPECT_EQ(std::memcmp(&js, &xjs[k], sizeof js), 0) << k + 1;
    EXPECT_EQ(std::memcmp(&h, &xh[k], sizeof h), 0) << k + 1;
  }
}

}  // namespace
