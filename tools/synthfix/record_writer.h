// A minimal writer of binary record files: each record is its payload
// framed by a 4-byte little-endian byte count before and after it.  Written
// on its own, without the programs' file layer, so that the fixtures are an
// independent statement of the layouts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace synthfix {

class RecordWriter {
 public:
  explicit RecordWriter(const std::string& path);
  ~RecordWriter();
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  // Items of the record being assembled, appended in little-endian order.
  void put_i32(std::int32_t v);
  void put_f32(float v);
  void put_f64(double v);
  void put_text(const std::string& text, std::size_t cell_length);
  void put_raw(const std::vector<unsigned char>& bytes);
  // Ends the record: writes count, payload, count.
  void end_record();
  // Closes the file; a failed write or close ends the generator.
  void close();

 private:
  void put_bytes(const void* bytes, std::size_t n);
  std::string path_;
  std::FILE* file_ = nullptr;
  std::vector<unsigned char> payload_;
};

}  // namespace synthfix
