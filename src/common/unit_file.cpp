#include "common/unit_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace common {

namespace detail {
std::size_t max_subrecord_bytes = 2147483639;
}  // namespace detail

namespace {

// Each unit's buffer: a read or write of the file moves up to this much.
// More would save few system calls and cost a page fault for every 4 KiB
// of it that a long file passes through once.
constexpr std::size_t buffer_bytes = std::size_t{1} << 16;

UnitFile::Result failure(ExitStatus status, std::string message) {
  UnitFile::Result r;
  r.status = status;
  r.message = std::move(message);
  return r;
}

UnitFile::Result system_failure(const char* what) {
  return failure(exit_io_error, std::string(what) + ": " + std::strerror(errno));
}

UnitFile::Result clean_end_of_file() {
  UnitFile::Result r;
  r.end_of_file = true;
  return r;
}

// Writes all of [data, data + n) to fd, resuming after partial writes.
bool write_all(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t k = ::write(fd, data, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    data += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

// The file a name stands for, with its symbolic links followed (a link
// relative to the directory that holds it).  The last file need not exist.
bool follow_links(const std::string& name, std::string& path) {
  namespace fs = std::filesystem;
  path = name;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISLNK(st.st_mode)) return true;
    std::error_code ec;
    const fs::path target = fs::read_symlink(path, ec);
    if (ec) {
      errno = ec.value();
      return false;
    }
    path = (fs::path(path).parent_path() / target).string();
  }
  errno = ELOOP;
  return false;
}

// After a rename, the directory entry itself is made durable; a failure
// here cannot undo the replacement, and some file systems refuse it.
void sync_directory_of(const std::string& path) {
  std::string dir = std::filesystem::path(path).parent_path().string();
  if (dir.empty()) dir = ".";
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

UnitFile::UnitFile(int fd, std::string name, bool owned, bool read_only)
    : fd_(fd), name_(std::move(name)), owned_(owned), read_only_(read_only) {
  struct stat st {};
  if (::fstat(fd_, &st) == 0) {
    regular_ = S_ISREG(st.st_mode);
    disk_file_ = regular_;
    character_device_ = S_ISCHR(st.st_mode);
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    size_ = regular_ ? st.st_size : 0;
  }
}

UnitFile::~UnitFile() {
  abandon();
  if (owned_ && fd_ >= 0) ::close(fd_);
}

std::unique_ptr<UnitFile> UnitFile::open_replacement(const std::string& name,
                                                     Form form,
                                                     Result& result) {
  std::string path;
  if (!follow_links(name, path)) {
    result = system_failure("cannot open file");
    return nullptr;
  }
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  // A device or a pipe cannot be replaced: it is written as it is.
  if (exists && !S_ISREG(st.st_mode))
    return open(name, form, {Status::unknown}, result);
  // Nor is a file the process may not write, though its directory would
  // let a new file take its place: refused as an open of it would be.
  if (exists && ::access(path.c_str(), W_OK) != 0) {
    result = system_failure("cannot open file");
    return nullptr;
  }

  const std::filesystem::path target(path);
  std::string temp = (target.parent_path() /
                      ("." + target.filename().string() + ".XXXXXX"))
                         .string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    result = system_failure("cannot create a new file beside it");
    return nullptr;
  }
  std::unique_ptr<UnitFile> file(new UnitFile(fd, name, true, false));
  file->temp_path_ = temp;
  file->replaced_path_ = path;
  // Where the file is to be: its directory, which now holds the new file,
  // and its name there.
  const std::string directory = target.parent_path().string();
  struct stat dir_st {};
  if (::stat(directory.empty() ? "." : directory.c_str(), &dir_st) != 0) {
    result = system_failure("cannot open file");
    return nullptr;  // the destructor removes it
  }
  file->replaced_dir_dev_ = dir_st.st_dev;
  file->replaced_dir_ino_ = dir_st.st_ino;
  file->replaced_leaf_ = target.filename().string();
  // The new file keeps the old one's permissions, or gets those of any
  // file the process creates.
  mode_t permissions = st.st_mode & 07777;
  if (!exists) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    permissions = 0666 & ~mask;
  }
  if (::fchmod(fd, permissions) != 0) {
    result = system_failure("cannot set the new file's permissions");
    return nullptr;  // the destructor removes it
  }
  if (exists) {
    file->replaces_existing_ = true;
    file->replaced_dev_ = st.st_dev;
    file->replaced_ino_ = st.st_ino;
  }
  result = Result{};
  return file;
}

std::unique_ptr<UnitFile> UnitFile::open(const std::string& name, Form form,
                                         OpenMode mode, Result& result) {
  int flags = mode.read_only ? O_RDONLY : O_RDWR;
  switch (mode.status) {
    case Status::existing: break;
    case Status::new_file: flags |= O_CREAT | O_EXCL; break;
    case Status::unknown:
    case Status::replace: flags |= O_CREAT; break;  // emptied by the caller
    case Status::replace_on_close:
      return open_replacement(name, form, result);
  }
  int fd = ::open(name.c_str(), flags | O_CLOEXEC, 0666);
  bool read_only = mode.read_only;
  // A write-protected file can still be read through a unit that is never
  // written: connect it read-only, and let a write fail then.  Not an
  // output that is emptied at once; and when the file cannot be read
  // either (or does not exist, in a directory that refuses a new file),
  // the refusal to write is what went wrong.
  if (fd < 0 && (errno == EACCES || errno == EROFS) && !mode.read_only &&
      mode.status != Status::new_file && mode.status != Status::replace) {
    const int refusal = errno;
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) errno = refusal;
    read_only = true;
  }
  if (fd < 0) {
    if (errno == ENOENT && mode.status == Status::existing)
      result = failure(exit_file_missing, "file not found");
    else if (errno == EEXIST)
      result = failure(exit_file_exists, "file already exists");
    else
      result = system_failure("cannot open file");
    return nullptr;
  }
  std::unique_ptr<UnitFile> file(new UnitFile(fd, name, true, read_only));
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    result = failure(exit_io_error, "cannot open file: is a directory");
    return nullptr;
  }
  if (mode.append && file->regular_) {
    file->fd_offset_ = ::lseek(fd, 0, SEEK_END);
    if (file->fd_offset_ < 0) {
      result = system_failure("cannot position file");
      return nullptr;
    }
  }
  result = Result{};
  return file;
}

std::unique_ptr<UnitFile> UnitFile::standard_stream(int fd,
                                                    const std::string& name,
                                                    Form) {
  std::unique_ptr<UnitFile> file(new UnitFile(fd, name, false, false));
  // The standard streams are used as the process got them: never
  // repositioned or truncated, even when the shell bound them to files.
  file->regular_ = false;
  return file;
}

bool UnitFile::same_file(const UnitFile& other) const {
  // The shell may send a listing and its errors to one file; but a regular
  // file given as a standard stream belongs to no unit the program opens.
  if (!owned_ && !other.owned_) return false;
  if ((!owned_ && !disk_file_) || (!other.owned_ && !other.disk_file_))
    return false;
  // A character device (/dev/null, a terminal) holds no file that a second
  // unit could cut or overwrite: any number of units may write to it.
  if (character_device_ || other.character_device_) return false;
  // Two replacements of one file, which need not exist yet.
  if (replaces_on_close() && other.replaces_on_close() &&
      replaced_dir_dev_ == other.replaced_dir_dev_ &&
      replaced_dir_ino_ == other.replaced_dir_ino_ &&
      replaced_leaf_ == other.replaced_leaf_)
    return true;
  auto is = [](dev_t dev, ino_t ino, const UnitFile& f) {
    return (dev == f.dev_ && ino == f.ino_) ||
           (f.replaces_existing_ && dev == f.replaced_dev_ &&
            ino == f.replaced_ino_);
  };
  return is(dev_, ino_, other) ||
         (replaces_existing_ && is(replaced_dev_, replaced_ino_, other));
}

off_t UnitFile::logical_position() const {
  if (mode_ == Mode::reading)
    return fd_offset_ - static_cast<off_t>(end_ - begin_);
  if (mode_ == Mode::writing) return fd_offset_ + static_cast<off_t>(end_);
  return fd_offset_;
}

UnitFile::Result UnitFile::start_reading() {
  if (mode_ == Mode::reading) return {};
  if (mode_ == Mode::writing) {
    Result r = flush();
    if (!r.ok()) return r;
  }
  if (buffer_.size() < buffer_bytes) buffer_.resize(buffer_bytes);
  mode_ = Mode::reading;
  begin_ = end_ = 0;
  return {};
}

// A sequential write leaves the file ending after the record written, so
// the first write after reading or positioning cuts the file there.
UnitFile::Result UnitFile::start_writing() {
  if (mode_ == Mode::writing) return {};
  if (read_only_) return failure(exit_read_only, "write to a read-only unit");
  if (regular_) {
    const off_t at = logical_position();
    if (::lseek(fd_, at, SEEK_SET) < 0) return system_failure("cannot position file");
    if (at < size_ && ::ftruncate(fd_, at) != 0)
      return system_failure("cannot truncate file");
    fd_offset_ = at;
    size_ = at;
  }
  if (buffer_.size() < buffer_bytes) buffer_.resize(buffer_bytes);
  mode_ = Mode::writing;
  begin_ = end_ = 0;
  return {};
}

UnitFile::Result UnitFile::flush() {
  if (mode_ != Mode::writing || end_ == 0) return {};
  if (!write_all(fd_, buffer_.data(), end_)) return system_failure("write failed");
  fd_offset_ += static_cast<off_t>(end_);
  if (regular_) size_ = std::max(size_, fd_offset_);
  end_ = 0;
  return {};
}

UnitFile::Result UnitFile::rewind() {
  Result r = flush();
  if (!r.ok()) return r;
  if (regular_ && ::lseek(fd_, 0, SEEK_SET) < 0)
    return system_failure("cannot rewind file");
  fd_offset_ = 0;
  mode_ = Mode::idle;
  begin_ = end_ = 0;
  return {};
}

UnitFile::Result UnitFile::empty() {
  Result r = rewind();
  if (!r.ok() || !regular_) return r;
  if (::ftruncate(fd_, 0) != 0) return system_failure("cannot empty file");
  size_ = 0;
  return {};
}

UnitFile::Result UnitFile::sync() {
  Result r = flush();
  if (!r.ok() || !owned_ || !regular_) return r;
  if (::fsync(fd_) != 0) return system_failure("cannot save file");
  return {};
}

void UnitFile::abandon() {
  if (!replaces_on_close()) return;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  ::unlink(temp_path_.c_str());
  replaced_path_.clear();
}

std::string UnitFile::close() {
  std::string error;
  if (replaces_on_close()) {
    // Complete and on the disk before it takes the old file's place.
    Result r = sync();
    if (!r.ok()) error = r.message;
    if (::close(fd_) != 0 && error.empty())
      error = std::string("close failed: ") + std::strerror(errno);
    fd_ = -1;
    if (error.empty() &&
        ::rename(temp_path_.c_str(), replaced_path_.c_str()) != 0)
      error = std::string("cannot replace file: ") + std::strerror(errno);
    if (!error.empty()) {
      abandon();
      return error;
    }
    sync_directory_of(replaced_path_);
    replaced_path_.clear();
    return error;
  }
  Result r = flush();
  if (!r.ok()) error = r.message;
  if (owned_ && fd_ >= 0) {
    if (::close(fd_) != 0 && error.empty())
      error = std::string("close failed: ") + std::strerror(errno);
    fd_ = -1;
  }
  return error;
}

UnitFile::Result UnitFile::fill(std::size_t need) {
  while (end_ - begin_ < need) {
    if (begin_ > 0) {
      std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    if (buffer_.size() - end_ < need) buffer_.resize(std::max(need, 2 * buffer_.size()));
    const ssize_t k = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) return system_failure("read failed");
    if (k == 0) return clean_end_of_file();
    end_ += static_cast<std::size_t>(k);
    fd_offset_ += k;
  }
  return {};
}

UnitFile::Result UnitFile::read_text(std::string_view& record) {
  Result r = start_reading();
  if (!r.ok()) return r;
  std::size_t scanned = 0;  // bytes already searched for the line feed
  for (;;) {
    const char* from = buffer_.data() + begin_ + scanned;
    const std::size_t available = end_ - begin_;
    const void* lf = std::memchr(from, '\n', available - scanned);
    if (lf != nullptr) {
      const char* start = buffer_.data() + begin_;
      std::size_t length = static_cast<std::size_t>(static_cast<const char*>(lf) - start);
      begin_ += length + 1;
      if (length > 0 && start[length - 1] == '\r') --length;
      record = std::string_view(start, length);
      return {};
    }
    scanned = available;
    r = fill(available + 1);
    if (!r.ok()) return r;
    if (r.end_of_file) {
      if (end_ == begin_) return clean_end_of_file();
      // A last record without its line feed.
      const char* start = buffer_.data() + begin_;
      std::size_t length = end_ - begin_;
      begin_ = end_;
      if (start[length - 1] == '\r') --length;
      record = std::string_view(start, length);
      return {};
    }
  }
}

UnitFile::Result UnitFile::append(const void* data, std::size_t n) {
  if (end_ + n > buffer_.size()) {
    Result r = flush();
    if (!r.ok()) return r;
    if (n > buffer_.size()) {
      if (!write_all(fd_, static_cast<const char*>(data), n))
        return system_failure("write failed");
      fd_offset_ += static_cast<off_t>(n);
      if (regular_) size_ = std::max(size_, fd_offset_);
      return {};
    }
  }
  // An empty record's payload may have no address at all.
  if (n > 0) std::memcpy(buffer_.data() + end_, data, n);
  end_ += n;
  return {};
}

UnitFile::Result UnitFile::write_text(std::string_view record) {
  Result r = start_writing();
  if (!r.ok()) return r;
  r = append(record.data(), record.size());
  if (!r.ok()) return r;
  return append("\n", 1);
}

UnitFile::Result UnitFile::write_record(std::span<const std::byte> payload) {
  Result r = start_writing();
  if (!r.ok()) return r;
  const std::size_t limit = detail::max_subrecord_bytes;
  std::size_t done = 0;
  do {
    const std::size_t part = std::min(limit, payload.size() - done);
    const bool first = done == 0;
    const bool last = done + part == payload.size();
    const std::int32_t length = static_cast<std::int32_t>(part);
    const std::int32_t head = last ? length : -length;
    const std::int32_t tail = first ? length : -length;
    if (!(r = append(&head, 4)).ok()) return r;
    if (!(r = append(payload.data() + done, part)).ok()) return r;
    if (!(r = append(&tail, 4)).ok()) return r;
    done += part;
  } while (done < payload.size());
  return {};
}

UnitFile::Result UnitFile::read_exact(void* dest, std::size_t n,
                                      std::size_t& got) {
  got = 0;
  char* out = static_cast<char*>(dest);
  while (got < n) {
    if (begin_ == end_) {
      Result r = fill(1);
      if (!r.ok() || r.end_of_file) return r;
    }
    const std::size_t k = std::min(n - got, end_ - begin_);
    std::memcpy(out + got, buffer_.data() + begin_, k);
    begin_ += k;
    got += k;
  }
  return {};
}

UnitFile::Result UnitFile::skip(std::size_t n) {
  while (n > 0) {
    if (begin_ == end_) {
      Result r = fill(1);
      if (!r.ok()) return r;
      if (r.end_of_file)
        return failure(exit_bad_record, "end of file inside a binary record");
    }
    const std::size_t k = std::min(n, end_ - begin_);
    begin_ += k;
    n -= k;
  }
  return {};
}

UnitFile::Result UnitFile::read_record(std::span<std::byte> dest,
                                       std::size_t& payload, bool partial) {
  Result r = start_reading();
  if (!r.ok()) return r;
  // The usual record: one part with its framing intact, wholly in the
  // buffer, holding what the read asks for.  It is taken in one step;
  // every other record goes the general way below, which reports what is
  // wrong with it.
  if (end_ - begin_ >= 8) {
    const char* const at = buffer_.data() + begin_;
    std::int32_t head = 0;
    std::memcpy(&head, at, 4);
    const std::size_t length = static_cast<std::size_t>(head);
    if (head >= 0 && length + 8 <= end_ - begin_ && (partial || dest.size() <= length) &&
        !(regular_ && static_cast<off_t>(length) + 8 > size_ - logical_position())) {
      std::int32_t tail = 0;
      std::memcpy(&tail, at + 4 + length, 4);
      if (tail == head) {
        const std::size_t take = std::min(length, dest.size());
        if (take > 0) std::memcpy(dest.data(), at + 4, take);
        begin_ += length + 8;
        payload = length;
        return {};
      }
    }
  }
  auto truncated = [] {
    return failure(exit_bad_record, "end of file inside a binary record");
  };
  payload = 0;
  std::size_t filled = 0;
  for (bool first = true;; first = false) {
    std::int32_t head = 0;
    std::size_t got = 0;
    if (!(r = read_exact(&head, 4, got)).ok()) return r;
    if (got < 4) return first && got == 0 ? clean_end_of_file() : truncated();
    if (head == INT32_MIN)
      return failure(exit_bad_record, "binary record framing is damaged");
    const std::size_t length = static_cast<std::size_t>(head < 0 ? -head : head);
    // Nothing is trusted from a count the file cannot hold.
    if (regular_ && static_cast<off_t>(length) + 4 > size_ - logical_position())
      return failure(exit_bad_record,
                     "binary record length " + std::to_string(length) +
                         " exceeds what the file holds");
    const std::size_t take = std::min(length, dest.size() - filled);
    if (!(r = read_exact(dest.data() + filled, take, got)).ok()) return r;
    if (got < take) return truncated();
    filled += take;
    if (!(r = skip(length - take)).ok()) return r;
    std::int32_t tail = 0;
    if (!(r = read_exact(&tail, 4, got)).ok()) return r;
    if (got < 4) return truncated();
    const std::int32_t expected_tail = first ? head < 0 ? -head : head
                                             : -(head < 0 ? -head : head);
    if (tail != expected_tail)
      return failure(exit_bad_record,
                     "binary record framing is damaged (head " +
                         std::to_string(head) + ", tail " +
                         std::to_string(tail) + ")");
    payload += length;
    if (head >= 0) break;
  }
  if (filled < dest.size() && !partial)
    return failure(exit_short_record,
                   "read requires " + std::to_string(dest.size()) +
                       " bytes but the record holds " +
                       std::to_string(payload));
  return {};
}

}  // namespace common
