// The optional depth table that the set-up line announces; the system
// carries it unchanged to the line-opacity step.
#pragma once

#include <cstdint>
#include <span>

namespace dravon {

// When nread > 0: skips one line, then reads nread depth-table lines from
// standard input, each naming its own depth index j (1..99) and seven
// values, stores them as deckj[7 (j - 1) + k - 1] and echoes each line.
// A depth index outside 1..99 (a blank one reads as 0) is refused.
void read_depth_table(std::int32_t nread, std::span<float> deckj);

}  // namespace dravon
