// A stand-in for the population front end that records every request and
// fills exactly the columns it is handed with values that name the species,
// the stage and the depth: column k of a request for element Z at depth j
// holds population(Z, k, j).  Defined in population_stub.cpp; the tests of
// this program link it in place of the library's pops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace population_stub {

struct Request {
  double code;
  std::int32_t mode;
  std::size_t columns;  // the size of the span handed over
};

std::vector<Request>& requests();

inline double population(int z, int stage, int j) {
  return 1e3 * z + 10.0 * stage + 1e-3 * (j + 1);
}

}  // namespace population_stub
