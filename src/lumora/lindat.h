// Record `lindat`: one line as the synthesis file's line entry holds it:
// the 224-byte line record and behind it the line's opacity at its centre
// per gram at depth points 1 to 99.
#pragma once

#include <array>

#include "common/line_record.h"
#include "varnel7v/records/limits.h"

namespace lumora {

struct LindatRecord {
  common::LineRecord line;
  std::array<float, varnel7v::max_depth> alinec{};
};

inline constexpr std::size_t line_entry_bytes = 620;
static_assert(sizeof(common::LineRecord) + sizeof(LindatRecord::alinec) ==
              line_entry_bytes);

}  // namespace lumora
