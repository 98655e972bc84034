/*
 * Assembles one record at a time in payload_ and frames it when it is complete. Callers append
 * items with the put_ methods, call end_record after each record, and call close at the end so
 * that a failed final flush is reported; the destructor only closes the file, without reporting.
 */
#include "record_writer.h"

#include <cstring>

#include "recipe.h"

namespace synthfix {

namespace {

void store_le32(unsigned char* out, std::uint32_t v) {
  // Lowest byte first, the same on any host.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

RecordWriter::RecordWriter(const std::string& path) : path_(path) {
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) fail("cannot create " + path);
}

RecordWriter::~RecordWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

void RecordWriter::put_bytes(const void* bytes, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  payload_.insert(payload_.end(), p, p + n);
}

void RecordWriter::put_i32(std::int32_t v) {
  unsigned char b[4];
  store_le32(b, static_cast<std::uint32_t>(v));
  put_bytes(b, 4);
}

void RecordWriter::put_f32(float v) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &v, 4);
  unsigned char b[4];
  store_le32(b, bits);
  put_bytes(b, 4);
}

void RecordWriter::put_f64(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, 8);
  unsigned char b[8];
  // Low 32 bits first, then high, giving the 8 bytes in little-endian order.
  store_le32(b, static_cast<std::uint32_t>(bits));
  store_le32(b + 4, static_cast<std::uint32_t>(bits >> 32));
  put_bytes(b, 8);
}

// Pads with spaces to cell_length, or cuts longer text at cell_length.
void RecordWriter::put_text(const std::string& text, std::size_t cell_length) {
  for (std::size_t i = 0; i < cell_length; ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    put_bytes(&c, 1);
  }
}

void RecordWriter::put_raw(const std::vector<unsigned char>& bytes) {
  put_bytes(bytes.data(), bytes.size());
}

void RecordWriter::end_record() {
  unsigned char count[4];
  // The count is the payload size cut to 32 bits, written both before and after the payload.
  store_le32(count, static_cast<std::uint32_t>(payload_.size()));
  if (std::fwrite(count, 1, 4, file_) != 4 ||
      std::fwrite(payload_.data(), 1, payload_.size(), file_) !=
          payload_.size() ||
      std::fwrite(count, 1, 4, file_) != 4)
    fail("cannot write " + path_);
  // Cleared so the next record starts empty.
  payload_.clear();
}

void RecordWriter::close() {
  if (file_ == nullptr) return;
  const bool failed = std::fclose(file_) != 0;
  // Cleared before reporting, so a later close or the destructor does nothing more with the file.
  file_ = nullptr;
  if (failed) fail("cannot write " + path_);
}

}  // namespace synthfix
