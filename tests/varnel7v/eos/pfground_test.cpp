// The low-temperature partition functions against the published level sums
// of Barklem & Collet (2016, A&A 588, A96, table 8 as corrected in November
// 2022), and their limits.
#include "varnel7v/eos/pfground.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace {

using varnel7v::pfground;

// Barklem & Collet's U at 1000 K of every species the sums cover that
// their table has, by ion index.
struct Published {
  int nelion;
  double u;
};
// clang-format off
constexpr Published published_1000k[] = {
    {1, 2.0}, {2, 1.0}, {7, 1.0}, {8, 2.0}, {9, 1.0}, {13, 2.0}, {14, 1.0},
    {15, 2.0}, {19, 1.0}, {20, 2.0}, {21, 1.0}, {25, 5.91299}, {26, 1.0},
    {27, 2.0}, {31, 8.62742}, {32, 5.65121}, {33, 1.0}, {37, 4.0},
    {38, 7.93938}, {39, 5.11242}, {44, 4.0}, {45, 6.76792}, {51, 4.0},
    {55, 1.0}, {56, 4.65078}, {57, 6.45576}, {61, 2.0}, {62, 1.0},
    {63, 4.28005}, {67, 1.0}, {68, 2.0}, {69, 1.0}, {73, 5.40445}, {74, 1.0},
    {75, 2.0}, {79, 7.31255}, {80, 4.64605}, {81, 1.0}, {85, 4.0},
    {86, 5.91254}, {87, 3.78946}, {91, 7.13511}, {92, 4.0}, {93, 4.46039},
    {97, 4.56202}, {98, 6.3407}, {99, 4.0}, {103, 1.0}, {104, 4.25504},
    {105, 5.71016}, {109, 2.0}, {110, 1.0}, {111, 4.08874}, {169, 2.0},
    {170, 1.0}, {171, 6.2031}, {175, 1.0}, {176, 2.0}, {177, 1.0},
    {181, 3.21863}, {182, 1.0}, {183, 2.0}, {187, 3.00389}, {188, 2.31467},
    {189, 1.0}, {193, 4.0}, {194, 1.77882}, {195, 2.05824}, {199, 5.19755},
    {200, 4.0}, {201, 1.26247}, {205, 4.00997}, {206, 5.03693}, {207, 4.0},
    {211, 1.0}, {212, 4.00088}, {213, 5.0048}, {217, 2.0}, {218, 1.0},
    {219, 4.00005}, {223, 1.0}, {224, 2.0}, {225, 1.0}, {229, 6.79765},
    {230, 3.92089}, {231, 6.11703}, {235, 9.63005}, {236, 12.3022},
    {237, 8.68766}, {241, 15.6946}, {242, 10.1925}, {243, 8.94313}, {247, 7.0},
    {248, 6.0}, {249, 6.84192}, {253, 6.36815}, {254, 7.08722}, {255, 6.0},
    {259, 13.105}, {260, 11.1061}, {261, 10.8265}, {265, 11.1103},
    {266, 9.25022}, {267, 10.4119}, {271, 1.00063}, {272, 6.02459},
    {273, 9.07312}, {277, 2.0}, {278, 1.0}, {279, 6.00528}, {283, 1.0},
    {284, 2.0}, {285, 1.0}, {289, 2.16583}, {290, 1.0}, {291, 2.0},
    {295, 1.29921}, {296, 2.00883}, {297, 1.0}, {301, 4.00002}, {302, 1.0385},
    {303, 2.00031}, {307, 5.00438}, {308, 4.0}, {309, 1.00327}, {313, 4.00004},
    {314, 5.00021}, {315, 4.0}, {319, 1.0}, {320, 4.0}, {321, 5.00001},
    {325, 2.0}, {326, 1.0}, {327, 4.0}, {331, 1.00002}, {332, 2.00531},
    {333, 1.0}, {431, 8.11056}, {491, 5.1183}, {501, 7.33106},
};
// clang-format on

// At 1000 K only the lowest levels count, and the short sums agree with the
// full ones to 3e-4, except where the sums keep older fine-structure
// energies than today's: Na III (the Ne II splitting, 780 cm-1, instead of
// 1366 cm-1: 8.7% high), Kr III (Br II's energies, 0.64%), Mo III (0.16%
// low) and As II (0.16%).
TEST(Pfground, AgreesWithFullLevelSumsAt1000K) {
  const std::map<int, double> known = {
      {63, 0.0866}, {213, 0.0064}, {249, -0.0016}, {194, 0.0016}};
  ASSERT_EQ(std::size(published_1000k), 140u);
  for (const Published& p : published_1000k) {
    SCOPED_TRACE(p.nelion);
    const double r = pfground(p.nelion, 1000.0) / p.u - 1.0;
    const auto off = known.find(p.nelion);
    if (off == known.end()) {
      EXPECT_LT(std::abs(r), 3e-4);
    } else {
      EXPECT_NEAR(r, off->second, 1e-4);
    }
  }
}

TEST(Pfground, ConstantsAndLimits) {
  struct Case {
    int nelion;
    double t, want;
  };
  const double hot = 1e16;  // every exponential 1 to 1e-11
  const Case cases[] = {
      // Constants at any temperature: H I, H II, N VII (not O I), O VII,
      // O VIII, N I, Mo I, Mo II, and the indexes the sums do not cover.
      {1, 5000, 2.0},
      {2, 5000, 1.0},
      {43, 1e5, 2.0},
      {49, 1e5, 1.0},
      {50, 1e5, 2.0},
      {37, 300, 4.0},
      {247, 300, 7.0},
      {248, 300, 6.0},
      {114, 5000, 1.0},
      {168, 5000, 1.0},
      {337, 5000, 1.0},
      {430, 5000, 1.0},
      {502, 5000, 1.0},
      {0, 5000, 1.0},
      {-5, 5000, 1.0},
      // O I: 5 as T tends to 0, 5 + 3 + 1 when every level counts.
      {431, 1.0, 5.0},
      {431, hot, 9.0},
      // F I, F II; a sum at very low T is its ground weight.
      {491, 1.0, 4.0},
      {491, hot, 6.0},
      {501, 1.0, 5.0},
      {501, hot, 15.0},
      {236, 1.0, 4.0},
      {236, hot, 4.0 + 124.0},
      {25, 0.0, 2.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(pfground(c.nelion, c.t), c.want, 1e-9 * c.want)
        << c.nelion << " at " << c.t;
  }
  EXPECT_TRUE(
      std::isnan(pfground(431, std::numeric_limits<double>::quiet_NaN())));
}

// Each exponential is exp(-((c2 / T) E)) with hc/k in binary32.
TEST(Pfground, FormOfTheTerms) {
  const double t = 1234.5;
  const double c2t = 1.4387885332107544 / t;
  EXPECT_EQ(pfground(431, t), 5.0 + 3.0 * std::exp(-(c2t * 158.265)) +
                                  std::exp(-(c2t * 226.977)));
  EXPECT_EQ(pfground(25, t), 2.0 + 4.0 * std::exp(-(c2t * 15.254)));
}

}  // namespace
