/*
 * Owns the one process-wide scratch buffer that binary record reads and writes assemble payloads
 * in.
 */
#include "common/binary_io.h"

namespace common::detail {

std::vector<std::byte>& scratch_buffer() {
  static std::vector<std::byte> buffer;
  return buffer;
}

}  // namespace common::detail
