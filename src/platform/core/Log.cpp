/*
 * Echoes messages to stderr when asked and keeps them in memory for contains() to search.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace pa {

void Log::debug(std::string_view message) {
  if (echo_) std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  lines_.emplace_back(message);
  // The oldest line goes once 2000 are held, yet debugOnce() still remembers its text and stays
  // silent.
  if (lines_.size() > 2000) lines_.pop_front();
}

void Log::debugOnce(std::string_view message) {
  if (std::find(onceSeen_.begin(), onceSeen_.end(), message) != onceSeen_.end()) return;
  onceSeen_.emplace_back(message);
  debug(message);
}

bool Log::contains(std::string_view fragment) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

}  // namespace pa
