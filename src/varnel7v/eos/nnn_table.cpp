// Placeholder until the generated table lands: every partition function 1,
// no asymptotic correction.
#include "varnel7v/eos/nnn_table.h"

namespace varnel7v {

namespace {
constexpr std::array<std::array<std::int32_t, nnn_words>, nnn_columns> ones() {
  std::array<std::array<std::int32_t, nnn_words>, nnn_columns> t{};
  for (auto& c : t) c = {100010001, 100010001, 100010001, 100010001, 100010001, 0};
  return t;
}
}  // namespace

const std::array<std::array<std::int32_t, nnn_words>, nnn_columns> nnn = ones();

}  // namespace varnel7v
