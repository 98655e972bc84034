// The read-back check of punched fields, on its own.
#include "varnel7v/iteration/punch_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using varnel7v::CardFault;
using varnel7v::field_fault;

TEST(PunchCheck, FieldPlacesFollowSlashesGroupsAndReversion) {
  const common::Layout layout{R"("AB",I3,2(1X,F5.1),/,3X,A2,("XY",2I4))"};
  const auto places = varnel7v::field_places(layout, 9);
  ASSERT_EQ(places.size(), 9u);
  const std::size_t expected[][3] = {
      {0, 2, 3}, {0, 6, 5}, {0, 12, 5},  // AB  nn x fffff x fffff
      {1, 3, 2}, {1, 7, 4}, {1, 11, 4},  // ___aa XY iiii iiii
      {2, 2, 4}, {2, 6, 4}, {3, 2, 4}};  // reversion to ("XY",2I4)
  for (std::size_t i = 0; i < places.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(places[i].record, expected[i][0]);
    EXPECT_EQ(places[i].column, expected[i][1]);
    EXPECT_EQ(places[i].width, expected[i][2]);
  }
  EXPECT_FALSE(places[0].exponent);
  EXPECT_TRUE(
      varnel7v::field_places(common::Layout{"1P,E10.3"}, 1)[0].exponent);
}

TEST(PunchCheck, FieldFaults) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    const char* field;
    char before;
    bool exponent;
    CardFault fault;
  };
  const Case cases[] = {
      {1.5e-4, " 1.500E-04", '5', true, CardFault::none},
      {-1.5e-4, "-1.500E-04", ' ', true, CardFault::none},  // card start
      {-1.5e-4, "-1.500E-04", ',', true, CardFault::none},
      {-1.5e-4, "-1.500E-04", '4', true, CardFault::runs_into_previous},
      {-2.0, "-2", 'P', false, CardFault::runs_into_previous},
      {nan, "       NaN", '1', true, CardFault::not_finite},
      {-inf, " -Infinity", '1', true, CardFault::not_finite},
      {1.2e7, "*********", '1', false, CardFault::overflow},
      {1.0e-38, " 1.000E-38", '1', true, CardFault::exponent_dropped},
      {9.9e37, " 9.900E+37", '1', true, CardFault::none},
      {1.0e100, " 1.000+100", '1', true, CardFault::exponent_dropped},
      {-1.0e-100, "-1.000-100", ' ', true, CardFault::exponent_dropped},
      {4.0e-5, "   0.0000", '1', false, CardFault::rounds_to_zero},
      {-4.0e-3, "  -0.00", '1', false, CardFault::rounds_to_zero},
      {5.0e-5, "   0.0001", '1', false, CardFault::none},
      {0.0, "   0.0000", '1', false, CardFault::none},
      {0.0, " 0.000E+00", '1', true, CardFault::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(field_fault(c.value, c.field, c.before, c.exponent), c.fault);
  }
}

}  // namespace

namespace {

// Where a field must read back within 0.5 per cent (the abundance scale):
// the deck reader's scanner reads it, and the value it makes is compared.
TEST(PunchCheck, ReadBackWithinTheTolerance) {
  struct Case {
    double value;
    const char* field;
    bool exponent;
    CardFault fault;
  };
  const Case cases[] = {
      {1.0, "  1.000", false, CardFault::none},
      {0.0, "  0.000", false, CardFault::none},
      {0.0031623, "  0.003", false, CardFault::imprecise},  // 5.1 % off
      {0.0031623, "3.16E-3", true, CardFault::none},
      {0.0031623, "3.16-3", true, CardFault::none},  // a bare sign
      {0.0031623, "3.2E-03", true, CardFault::imprecise},  // 1.2 % off
      {0.0995, "  0.100", false, CardFault::imprecise},    // 0.503 % off
      {0.0996, "  0.100", false, CardFault::none},         // 0.402 % off
      {1000.0, "1.00E+3", true, CardFault::none},
      {1000.0, "1.00E3", true, CardFault::none},
      {-0.5, " -0.500", false, CardFault::none},
      // Forms the scanner does not read as written.
      {1.0e-4, "1.00D-4", true, CardFault::imprecise},  // taken as -4
      {1.0e-4, "1.00e-4", true, CardFault::imprecise},  // lower case
      {1.0e-4, "  1E-4", true, CardFault::imprecise},   // no point
      {5.0, "  5.0E-", true, CardFault::imprecise},     // no exponent digit
      // The faults before it come first.
      {1.0e-4, "  0.000", false, CardFault::rounds_to_zero},
      {1.0e-38, "1.0E-38", true, CardFault::exponent_dropped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(field_fault(c.value, c.field, ' ', c.exponent, true), c.fault);
  }
  // Only where asked.
  EXPECT_EQ(field_fault(0.0031623, "  0.003", ' ', false), CardFault::none);
}

}  // namespace
