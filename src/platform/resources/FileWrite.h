#pragma once
// Writing the files a run makes (screenshots, input records): every write and the close are
// checked, so a full disk or a folder that cannot be written is an error with its reason, not
// an empty file and a success.
#include <cstdio>
#include <string>
#include <string_view>

namespace pa {

// Replaces `path` with `bytes`; false with `error` set (the reason, no path) when any write,
// the flush to the disk or the close fails, and then no partial file is left behind.
bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error);

// A text file written line by line as a run goes: the first failure is kept, and finish()
// reports it (or one of the flush and the close) once at the end and removes what was left
// of the file (a regular file only, never a device given as the path).
class TextFileWriter {
 public:
  TextFileWriter() = default;
  ~TextFileWriter();
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;

  // False (and the reason in error()) when the file cannot be created.
  bool open(const std::string& path);
  bool isOpen() const { return file_ != nullptr; }
  void write(std::string_view text);
  // Flushes and closes; false with the reason in error() when anything written was lost.
  bool finish();
  const std::string& error() const { return error_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;  // set for a regular file, which a failure removes
  std::string error_;
};

}  // namespace pa
