#include "engine/platform/BoundedRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <fmt/format.h>

namespace lurk {

std::string BoundedReadReason(BoundedReadStatus status, std::size_t maxBytes) {
  switch (status) {
    case BoundedReadStatus::Ok: return "was read";
    case BoundedReadStatus::Missing: return "does not exist";
    case BoundedReadStatus::NotRegular: return "is not a regular file";
    case BoundedReadStatus::TooLarge: return fmt::format("is larger than {} bytes", maxBytes);
    case BoundedReadStatus::Unreadable: return "cannot be read";
  }
  return "cannot be read";
}

BoundedReadStatus ReadBoundedFile(const std::string& path, std::size_t maxBytes, std::string& out) {
  out.clear();
  // O_NONBLOCK: opening a FIFO with no writer must not wait; fstat then tells what was opened.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return errno == ENOENT || errno == ENOTDIR ? BoundedReadStatus::Missing : BoundedReadStatus::Unreadable;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return BoundedReadStatus::Unreadable;
  if (!S_ISREG(st.st_mode)) return BoundedReadStatus::NotRegular;
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes) return BoundedReadStatus::TooLarge;
  out.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return BoundedReadStatus::Unreadable;
    if (n == 0) break;  // the file shrank while it was read
    done += static_cast<std::size_t>(n);
  }
  out.resize(done);
  // A file that grew after fstat is being written by someone else: take none of it.
  char extra = 0;
  if (::read(fd, &extra, 1) > 0) {
    out.clear();
    return BoundedReadStatus::Unreadable;
  }
  return BoundedReadStatus::Ok;
}

}  // namespace lurk
