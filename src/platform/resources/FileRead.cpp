/*
 * Opens a path only if it proves to be a regular file, then reads it in blocks up to a cap. The
 * type is checked on the open descriptor, so what was checked is what gets read.
 */
#include "platform/resources/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pa {

int openRegularFile(const std::string& path, std::string& error) {
  // Non-blocking, so opening a FIFO with no writer returns at once instead of waiting for one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // If fstat itself failed, st is still zeroed, so the reason falls to the second text.
    error = S_ISDIR(st.st_mode) ? "it is a folder" : "not a regular file";
    ::close(fd);
    return -1;
  }
  // Non-blocking mode was wanted only for the open; reads go back to the ordinary mode.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

bool readRegularFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& error) {
  const int fd = openRegularFile(path, error);
  if (fd < 0) return false;
  out.clear();
  struct stat st {};
  // Refuses an oversized file before reading any of it.
  if (::fstat(fd, &st) == 0 && static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    error = "larger than " + std::to_string(maxBytes) + " bytes";
    return false;
  }
  // The size can change while we read (a file still being written): the cap holds regardless.
  char buf[1 << 14];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    // With a cap of 20000, a first block of 16384 fits, but 4000 more would make 20384 and fails.
    // Exactly the cap is accepted. After a failure out may hold the earlier blocks, so use it only
    // on true.
    if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
      ::close(fd);
      error = "larger than " + std::to_string(maxBytes) + " bytes";
      return false;
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

void dropByteOrderMark(std::string& text) {
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
}

}  // namespace pa
