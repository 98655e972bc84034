// Record `put`: what the model-iteration driver hands to the listing and
// punch routine `putout` besides the shared records.
//
// put:  before putout(2) in the opacity-distribution branch, the continuum
//       flux (or first intensity) of the frequency point; before each
//       putout(3), the weight of the opacity step just solved.
// iput: before each putout(3), the number of opacity steps of the point
//       (1 for an ordinary point).
#pragma once

#include <cstdint>

namespace varnel7v {

struct PutRecord {
  double put = 0.0;
  std::int32_t iput = 0;
};

inline PutRecord put;

}  // namespace varnel7v
