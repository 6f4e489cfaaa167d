#pragma once
// The engine's debug log: one line per message on stderr, the latest lines kept for tests.
#include <deque>
#include <string>
#include <string_view>

namespace pa {

class Log {
 public:
  void debug(std::string_view message);
  // Writes the message only the first time this exact text is logged.
  void debugOnce(std::string_view message);
  void setEcho(bool echo) { echo_ = echo; }
  const std::deque<std::string>& lines() const { return lines_; }
  bool contains(std::string_view fragment) const;

 private:
  std::deque<std::string> lines_;
  std::deque<std::string> onceSeen_;
  bool echo_ = true;
};

}  // namespace pa
