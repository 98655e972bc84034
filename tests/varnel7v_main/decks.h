// The test decks of the model iteration, kept beside its tests.
#pragma once

#include <string>

#include "support/scratch_dir.h"

namespace test_support {

inline std::string deck_path(const std::string& name) {
  return std::string(SOURCE_DIR) + "/tests/varnel7v_main/decks/" + name;
}

inline std::string deck(const std::string& name) { return read_file(deck_path(name)); }

}  // namespace test_support
