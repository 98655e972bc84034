/*
 * Stages the text in path plus ".tmp" and renames that file over path. The temporary file is
 * removed whenever writing, closing or renaming fails.
 */
#include "write_file.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace generated_source {

void write_file(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot create " + temporary);
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose is checked as well, because buffered data may only fail to reach the file when it is
  // flushed on close.
  if (std::fclose(f) != 0 || !written) {
    std::remove(temporary.c_str());
    throw std::runtime_error("cannot write " + temporary);
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    throw std::runtime_error("cannot rename " + temporary + " to " + path);
  }
}

}  // namespace generated_source
