/*
 * Writes files in two ways: a whole buffer at once, or text piece by piece through a stdio stream.
 * Both keep the first error as the reason, go on to close the file, and then delete it if it is a
 * regular one.
 */
#include "platform/resources/FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pa {

bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  // Only a regular file of ours is removed after a failure, never a device given as the path.
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  std::size_t done = 0;
  int why = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so a full disk is given as the reason.
      why = n < 0 ? errno : ENOSPC;
      break;
    }
    // A write may take only part of the bytes; the next one continues from here.
    done += static_cast<std::size_t>(n);
  }
  // Some file systems tell of a full disk only at the sync or the close.
  if (why == 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) why = errno;
  // The descriptor is closed even after an error, but an earlier reason is kept.
  if (::close(fd) != 0 && why == 0) why = errno;
  if (why == 0) return true;
  error = std::strerror(why);
  if (regular) ::unlink(path.c_str());
  return false;
}

// Closes without checking or removing anything; only finish() reports a loss.
TextFileWriter::~TextFileWriter() {
  if (file_) std::fclose(file_);
}

bool TextFileWriter::open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    error_ = std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fileno(file_), &st) == 0 && S_ISREG(st.st_mode)) path_ = path;
  return true;
}

void TextFileWriter::write(std::string_view text) {
  // After the first failure further text is dropped, so the reason stays the original one.
  if (!file_ || !error_.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) error_ = std::strerror(errno);
}

bool TextFileWriter::finish() {
  // Covers a file that never opened, where the error from open() still gives false, and a second
  // call.
  if (!file_) return error_.empty();
  errno = 0;
  if (std::fflush(file_) != 0 && error_.empty()) error_ = std::strerror(errno);
  if (std::ferror(file_) && error_.empty()) error_ = "a write failed";
  if (std::fclose(file_) != 0 && error_.empty()) error_ = std::strerror(errno);
  // fclose ends the stream even when it fails, so the pointer must not be used or closed again.
  file_ = nullptr;
  if (!error_.empty() && !path_.empty()) ::unlink(path_.c_str());
  return error_.empty();
}

}  // namespace pa
