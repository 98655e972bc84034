/*
 * Reads binary records framed by a 4-byte little-endian count before and after the payload, and
 * decodes little-endian numbers from payloads. next checks the leading count, payload and trailing
 * count; any short read or mismatch ends the program through fail. The get_ helpers decode at byte
 * offsets whatever the host's byte order.
 */
#include "record_reader.h"

#include <cstring>

#include "recipe.h"

namespace synthfix {

namespace {

std::uint64_t load_le(const unsigned char* p, int bytes) {
  std::uint64_t v = 0;
  // p[0] is the lowest byte: the loop shifts in from the highest byte down.
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

RecordReader::RecordReader(const std::string& path) : path_(path) {
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) fail("cannot open " + path);
}

RecordReader::~RecordReader() {
  if (file_ != nullptr) std::fclose(file_);
}

std::optional<std::vector<unsigned char>> RecordReader::next() {
  unsigned char count[4];
  const std::size_t got = std::fread(count, 1, 4, file_);
  // Only a read of zero bytes at end of file is a clean end; a partial count is damage.
  if (got == 0 && std::feof(file_)) return std::nullopt;
  if (got != 4) fail(path_ + ": damaged record");
  const std::uint32_t n = static_cast<std::uint32_t>(load_le(count, 4));
  // Counts above 2^30 are rejected before the payload buffer is allocated.
  if (n > (1u << 30)) fail(path_ + ": damaged record");
  std::vector<unsigned char> payload(n);
  unsigned char tail[4];
  if (std::fread(payload.data(), 1, n, file_) != n ||
      std::fread(tail, 1, 4, file_) != 4 || std::memcmp(count, tail, 4) != 0)
    fail(path_ + ": damaged record");
  return payload;
}

std::int32_t get_i32(const std::vector<unsigned char>& p, std::size_t at) {
  // p.at(at + 3) throws std::out_of_range when the item would run past the payload; stepping back
  // 3 gives its first byte.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(load_le(&p.at(at + 3) - 3, 4)));
}

float get_f32(const std::vector<unsigned char>& p, std::size_t at) {
  const std::uint32_t bits = static_cast<std::uint32_t>(load_le(&p.at(at + 3) - 3, 4));
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

double get_f64(const std::vector<unsigned char>& p, std::size_t at) {
  const std::uint64_t bits = load_le(&p.at(at + 7) - 7, 8);
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

}  // namespace synthfix
