// The numeric fields of an atomic-list line, checked without converting
// them.
//
// Most lines of a list lie before the run's window and are skipped after
// their wavelength columns are read; yet a malformed number anywhere in a
// line ends the run, as a read of the whole line would.  Converting all 21
// numeric fields of every skipped line would cost several times the scan,
// so their characters are checked instead, all columns at once:
//
//   - every character of a numeric field is a digit, a blank, a decimal
//     point or a sign;
//   - a sign comes before all else in its field;
//   - a real field holds at most one decimal point, an integer field none;
//   - a signed integer field holds a digit.
//
// A field of that plain form reads as a number.  A line whose fields are
// not all plain (an exponent, a letter, a sign inside the digits, a second
// point) has each field converted in column order; the first that does not
// read ends the run with the layer's conversion failure, naming the line
// and its columns.  So the check accepts exactly the lines a full read
// accepts.
#pragma once

#include <string_view>

#include "common/line_list_record.h"

namespace orvik {

// Returns when every numeric field of the line reads as a number; ends the
// run with a conversion failure at the first field that does not.
void check_numeric_fields(const common::ListRecord& record);

// How the characters of a line are classified: 32 columns at a time with
// vector instructions (AVX2) where the processor has them, else eight at a
// time in a 64-bit integer; or one at a time.  All give the same answer;
// tests compare them.
enum class Classifier { vector, eight_at_a_time, one_by_one };

// True when every numeric field of `line` (166 columns; blanks beyond a
// shorter line's end) is of the plain form.
bool plain_numeric_fields(std::string_view line,
                          Classifier classifier = Classifier::vector);

}  // namespace orvik
