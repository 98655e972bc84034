// The listing's residual in thousandths: rounded up from half a thousandth,
// truncated toward zero, and absent where no 32-bit integer holds it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "quillet/residual.h"

namespace {

TEST(ResidualPermille, TruncatesTowardZeroAfterAddingAHalf) {
  struct Case {
    std::optional<double> resid;
    std::optional<std::int32_t> permille;
  };
  const Case cases[] = {
      {0.9994, 999},        {0.9995, 1000},     {-0.5, -499},
      {-0.0004, 0},         {2147483.0, 2147483000},
      {2147484.0, std::nullopt},                {-2147484.0, std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resid.value_or(-1.0));
    EXPECT_EQ(quillet::residual_permille(c.resid), c.permille);
  }
}

TEST(Residual, OnlyFiniteQuotients) {
  EXPECT_EQ(quillet::residual(1.0, 4.0), 0.25);
  EXPECT_EQ(quillet::residual(1.0, 0.0), std::nullopt);
  EXPECT_EQ(quillet::residual(0.0, -0.0), std::nullopt);
  EXPECT_EQ(quillet::residual(std::nan(""), 1.0), std::nullopt);
  EXPECT_EQ(quillet::residual(1e300, 1e-300), std::nullopt);
}

}  // namespace
