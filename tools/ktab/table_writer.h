// Writes the generated table as C++ source.
#pragma once

#include <cstdint>
#include <string>

#include "varnel7v/input/ktab_table.h"

namespace ktab_gen {

using Table = std::int32_t[varnel7v::ktab_np][varnel7v::ktab_nt];

// Writes src/varnel7v/input/ktab_table.cpp: a header comment on the table's
// origin and the definition of varnel7v::ktab, one pressure node per block.
// summary is quoted in the header comment (one line per statement).
void write_table(const std::string& path, const Table& table,
                 const std::string& summary);

}  // namespace ktab_gen
