// A fresh temporary working directory for one test: created and entered on
// construction, left and removed on destruction.  Programs and units bound
// to fort.<n> then work inside it.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

namespace test_support {

class ScratchDir {
 public:
  ScratchDir() : previous_(std::filesystem::current_path()) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "synth-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// Every entry of the working directory with what it holds: a symbolic
// link its target, a regular file its size and a hash of its bytes.  Two
// snapshots are equal when nothing was created, removed, replaced or
// changed.
inline std::map<std::string, std::string> directory_snapshot() {
  std::map<std::string, std::string> entries;
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    const std::string name = e.path().filename().string();
    if (e.is_symlink()) {
      entries[name] = "link to " + std::filesystem::read_symlink(e.path()).string();
    } else if (e.is_regular_file()) {
      const std::string bytes = read_file(e.path());
      entries[name] = std::to_string(bytes.size()) + " bytes, hash " +
                      std::to_string(std::hash<std::string>{}(bytes));
    } else {
      entries[name] = "other";
    }
  }
  return entries;
}

}  // namespace test_support
