#include "population_stub.h"

#include "varnel7v/eos/pops.h"
#include "varnel7v/records/rhox.h"

namespace population_stub {

std::vector<Request>& requests() {
  static std::vector<Request> list;
  return list;
}

}  // namespace population_stub

namespace varnel7v {

// Stage s of the code is the first column; a request of all stages (mode
// 11 to 14) fills stages 1..s, a single request the code's own stage.
void pops(double code, std::int32_t mode, std::span<depth_array> number) {
  population_stub::requests().push_back({code, mode, number.size()});
  const int z = static_cast<int>(code);
  const int s = static_cast<int>(100.0 * (code - z) + 1.5);
  for (std::size_t k = 0; k < number.size(); ++k) {
    const int stage = mode > 10 ? static_cast<int>(k) + 1 : s;
    for (int j = 0; j < rhox.nrhox; ++j)
      number[k][j] = population_stub::population(z, stage, j);
  }
}

}  // namespace varnel7v
