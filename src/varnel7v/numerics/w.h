// Labelled dump of an array on the listing.
#pragma once

#include <span>
#include <string_view>

namespace varnel7v {

// Writes to unit 6 a record "0", the first six characters of `label`
// (blank-padded) and b(1..10) in 1P E12.4 form, then records of seven
// blanks and ten values until n values are written (none when n < 1).
void w(std::string_view label, std::span<const double> b, int n);

}  // namespace varnel7v
