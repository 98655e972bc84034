// Record `junk`: the model's labels.
//
// title: 74 cells of one character each; freqid: the name of the frequency
// set, one character per cell (zero bytes until a set is read); wlte: "LTE"
// or "NLTE"; xscale: the factor on the abundances from lithium on.
#pragma once

#include <array>

#include "varnel7v/records/arrays.h"
#include "varnel7v/records/text_cell.h"

namespace varnel7v {

inline constexpr int title_length = 74;

struct JunkRecord {
  std::array<text_cell, title_length> title =
      filled<text_cell, title_length>(blank_cell);
  std::array<text_cell, 6> freqid{};
  text_cell wlte = make_cell("LTE");
  double xscale = 1.0;
};

inline JunkRecord junk;

}  // namespace varnel7v
