/*
 * Dumps a labelled array to unit 6 through a fixed Fortran-style layout, after padding the label
 * with blanks or cutting it to six characters.
 */
#include "varnel7v/numerics/w.h"

#include <algorithm>
#include <array>

#include "common/text_io.h"
#include "varnel7v/numerics/argument_checks.h"

namespace varnel7v {

void w(std::string_view label, std::span<const double> b, int n) {
  static const common::Layout layout{R"("0",A6,1P,10E12.4,/,(7X,10E12.4))"};
  // A negative n counts as zero, so both the size check and the slice of b stay within range.
  const int count = std::max(n, 0);
  detail::check_count("w", "value count", count, 0, b.size());
  std::array<char, 6> text;
  text.fill(' ');
  std::copy_n(label.begin(), std::min(label.size(), text.size()), text.begin());
  common::write_text(6, layout, text, b.first(static_cast<std::size_t>(count)));
}

}  // namespace varnel7v
