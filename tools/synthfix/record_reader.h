// A minimal reader of binary record files (count, payload, count), the
// counterpart of RecordWriter, for the run files the generator reads.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace synthfix {

class RecordReader {
 public:
  explicit RecordReader(const std::string& path);
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  // The next record's payload; empty at a clean end of file.  A damaged
  // record ends the generator.
  std::optional<std::vector<unsigned char>> next();

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
};

// Little-endian items of a payload, at byte offsets.
std::int32_t get_i32(const std::vector<unsigned char>& p, std::size_t at);
float get_f32(const std::vector<unsigned char>& p, std::size_t at);
double get_f64(const std::vector<unsigned char>& p, std::size_t at);

}  // namespace synthfix
