#include "settings/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <new>

namespace netskim {

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, so that a failing close is seen; returns 0 or the errno.
  int close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

int writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// A hidden name beside the target: ".Netskim.ini.tmp-<pid>-<n>".
std::string temporaryNameFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  const std::size_t slash = path.rfind('/');
  const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  std::string name = path.substr(0, nameAt);
  name += '.';
  name.append(path, nameAt, std::string::npos);
  name += ".tmp-";
  name += std::to_string(::getpid());
  name += '-';
  name += std::to_string(counter.fetch_add(1));
  return name;
}

int writeNewFile(const std::string& temporary, std::string_view text, const struct stat* keepMode) {
  FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (file.get() < 0) return errno;
  int error = writeAll(file.get(), text);
  if (error == 0 && keepMode != nullptr && ::fchmod(file.get(), keepMode->st_mode & 07777) != 0)
    error = errno;
  if (error == 0 && ::fsync(file.get()) != 0) error = errno;
  const int closeError = file.close();
  return error != 0 ? error : closeError;
}

}  // namespace

int readTextFile(const std::string& path, std::string& text) noexcept {
  text.clear();
  try {
    // O_NONBLOCK keeps a pipe from blocking the open; it is refused just below.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) return errno;
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) return errno;
    if (S_ISDIR(status.st_mode)) return EISDIR;
    if (!S_ISREG(status.st_mode)) return EINVAL;
    char chunk[65536];
    for (;;) {
      const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
      if (got < 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        text.clear();
        return error;
      }
      if (got == 0) return 0;
      text.append(chunk, static_cast<std::size_t>(got));
    }
  } catch (const std::bad_alloc&) {
    text.clear();
    return ENOMEM;
  }
}

int replaceTextFile(const std::string& path, std::string_view text) noexcept {
  try {
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
      const std::string temporary = temporaryNameFor(path);
      const int error = writeNewFile(temporary, text, exists ? &old : nullptr);
      if (error == EEXIST) continue;
      if (error == 0 && ::rename(temporary.c_str(), path.c_str()) == 0) return 0;
      const int failure = error != 0 ? error : errno;
      ::unlink(temporary.c_str());
      return failure;
    }
    return EEXIST;
  } catch (const std::bad_alloc&) {
    return ENOMEM;
  }
}

}  // namespace netskim
