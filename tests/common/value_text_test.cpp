// Values in the diagnostics: a value that is not a number is called so,
// whatever its sign bit and whatever the check looked for.
#include "common/value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Each case passes a value, a unit and a fault phrase to value_fault and expects the whole message
// back; the last three calls check number_text on its own.
TEST(ValueText, ValueAndFault) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    const char* unit;
    const char* fault;
    const char* text;
  };
  // Finite values print in %g style, so 1234567 becomes 1.23457e+06 and 4500 stays 4500; an empty
  // unit or fault leaves that word out, and any NaN replaces value, unit and fault with "is not a
  // number".
  const Case cases[] = {
      {-3.76838e7, "dyn/cm2", "is not positive",
       "gas pressure -3.76838e+07 dyn/cm2 is not positive"},
      {0.0, "dyn/cm2", "is not positive",
       "gas pressure 0 dyn/cm2 is not positive"},
      {-inf, "dyn/cm2", "is not positive",
       "gas pressure -inf dyn/cm2 is not positive"},
      {1234567.0, "", "is not finite", "gas pressure 1.23457e+06 is not finite"},
      {4500.0, "", "", "gas pressure 4500"},
      {nan, "dyn/cm2", "is not positive", "gas pressure is not a number"},
      {-nan, "dyn/cm2", "is not positive", "gas pressure is not a number"},
      {std::copysign(nan, -1.0), "", "", "gas pressure is not a number"},
  };
  for (const Case& c : cases) {
    // The cases share one EXPECT line, so the trace tags each failure with its expected text.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(common::value_fault("gas pressure", c.value, c.unit, c.fault),
              c.text);
  }
  EXPECT_EQ(common::number_text(9.27002e22), "9.27002e+22");
  EXPECT_EQ(common::number_text(inf), "inf");
  // A NaN whose sign bit copysign has set still prints as "not a number", with no minus sign.
  EXPECT_EQ(common::number_text(std::copysign(nan, -1.0)), "not a number");
}

}  // namespace
