// Numbers in the diagnostics of standard error.
//
// A check that stops a run names the value it found wrong.  A value that
// is not a number has neither a sign nor a size, so whatever the check
// looked for ("is not positive", "is not finite"), the diagnostic calls it
// what it is: "gas pressure is not a number", never "gas pressure -nan
// dyn/cm2 is not positive".
#pragma once

#include <string>
#include <string_view>

namespace common {

// `x` to six significant digits ("-3.76838e+07", "inf", "-inf"), for a
// sentence that says what a value is or came out as ("where it is
// 9.27002e+22"); a value that is not a number reads "not a number" there.
std::string number_text(double x);

// "<what> <value>[ <unit>][ <fault>]" for a value that is a number, infinite
// ones included ("gas pressure -3.76838e+07 dyn/cm2 is not positive",
// "temperature 4500"); "<what> is not a number" in place of the value, the
// unit and the fault for one that is not.
std::string value_fault(std::string_view what, double value,
                        std::string_view unit = {},
                        std::string_view fault = {});

}  // namespace common
