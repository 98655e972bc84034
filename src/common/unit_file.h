// One connected unit: an open file descriptor with its own buffer, and the
// text-record and binary-record framing on top of it.  Operations report
// failures as a Result; units.cpp turns them into diagnostics.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/units.h"

namespace common {

namespace detail {
// An allocator whose resize leaves new bytes as they come from the heap:
// a buffer is written before it is read, and zeroing it first would only
// touch (and fault in) pages that a short file never uses.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  UninitializedAllocator() = default;
  template <class U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// Largest payload of one binary sub-record.  Only tests lower it, to
// exercise the sub-record form without writing two gigabytes.
extern std::size_t max_subrecord_bytes;
}  // namespace detail

class UnitFile {
 public:
  struct Result {
    ExitStatus status = exit_ok;
    std::string message;
    bool end_of_file = false;  // a clean end of file before a record
    bool ok() const { return status == exit_ok; }
  };

  static std::unique_ptr<UnitFile> open(const std::string& name, Form form,
                                        OpenMode mode, Result& result);
  static std::unique_ptr<UnitFile> standard_stream(int fd,
                                                   const std::string& name,
                                                   Form form);
  ~UnitFile();
  UnitFile(const UnitFile&) = delete;
  UnitFile& operator=(const UnitFile&) = delete;

  const std::string& name() const { return name_; }
  bool is_regular_file() const { return regular_; }
  // True when both stand for one file: the same file, or the file one of
  // them is to replace.  Two standard streams may share a file, and any
  // units a character device.
  bool same_file(const UnitFile& other) const;
  // A unit opened with Status::replace_on_close that has not yet taken its
  // bound file's place.
  bool replaces_on_close() const { return !replaced_path_.empty(); }

  Result read_text(std::string_view& record);
  Result write_text(std::string_view record);
  // Fills `dest` from the next record's payload; a payload shorter than
  // `dest` is a failure unless `partial` allows it (then only its bytes are
  // filled).
  Result read_record(std::span<std::byte> dest, std::size_t& payload,
                     bool partial = false);
  Result write_record(std::span<const std::byte> payload);
  Result rewind();
  // Cuts a regular file to nothing (other files are left as they are).
  Result empty();
  Result flush();
  // Flushes and, for a regular file, waits until the data are on the disk.
  Result sync();
  // Flushes and closes (a replacement then takes its bound file's place);
  // returns an empty string or what failed.  A replacement that fails is
  // removed.
  std::string close();
  // Closes a replacement without letting it take its bound file's place,
  // and removes it.
  void abandon();

 private:
  UnitFile(int fd, std::string name, bool owned, bool read_only);
  static std::unique_ptr<UnitFile> open_replacement(const std::string& name,
                                                    Form form,
                                                    Result& result);

  enum class Mode { idle, reading, writing };
  Result start_reading();
  Result start_writing();
  Result fill(std::size_t need);  // at least `need` unread bytes, or EOF
  Result append(const void* data, std::size_t n);
  Result read_exact(void* dest, std::size_t n, std::size_t& got);
  Result skip(std::size_t n);
  off_t logical_position() const;

  int fd_;
  std::string name_;
  bool owned_;
  bool read_only_;
  bool regular_ = false;
  bool disk_file_ = false;  // a regular file, even as a standard stream
  bool character_device_ = false;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  // A replacement: the file it is written to and the file whose place it
  // takes (with that file's identity, when it exists).
  std::string temp_path_;
  std::string replaced_path_;
  bool replaces_existing_ = false;
  dev_t replaced_dev_ = 0;
  ino_t replaced_ino_ = 0;
  dev_t replaced_dir_dev_ = 0;  // the directory that holds both
  ino_t replaced_dir_ino_ = 0;
  std::string replaced_leaf_;   // the replaced file's name there
  off_t size_ = 0;      // file size as this unit knows it (regular files)
  off_t fd_offset_ = 0; // where the descriptor reads or writes next
  Mode mode_ = Mode::idle;
  std::vector<char, detail::UninitializedAllocator<char>> buffer_;
  std::size_t begin_ = 0;  // reading: unread bytes are [begin_, end_)
  std::size_t end_ = 0;    // writing: pending bytes are [0, end_)
};

}  // namespace common
