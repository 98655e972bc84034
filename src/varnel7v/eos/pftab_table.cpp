// Placeholder until the generated table lands: every partition function 1.
#include "varnel7v/eos/pftab_table.h"

namespace varnel7v {

namespace {
constexpr PftabTable ones() {
  PftabTable t{};
  for (auto& e : t)
    for (auto& s : e)
      for (auto& k : s)
        for (float& v : k) v = 1.0f;
  return t;
}
}  // namespace

const PftabTable pftab = ones();

}  // namespace varnel7v
