/*
 * Writes events as one-line JSON objects and passes them to a listener, stdout and memory, either
 * at once or through a queue. While holding is on, emit stores the finished line in held_; release
 * then sends lines from the front and dropHeld cuts them from the back. released_ counts what has
 * left by the front, so a mark of released_ plus the queue length still finds its place after a
 * release.
 */
#include "platform/core/EventLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pa {

std::string EventLog::quote(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Plain char may be signed, so without the cast a UTF-8 byte such as 0xC3 could be
        // negative and get escaped; as it is, such bytes pass through unchanged.
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

namespace {
std::string number(double v) {
  if (!std::isfinite(v)) return "null";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  // The point stops the zero trimming, so 10.0000 becomes 10 and not 1, and 2.5000 becomes 2.5.
  if (s.back() == '.') s.pop_back();
  return s;
}
}  // namespace

void EventLog::emit(std::string_view event, std::initializer_list<JsonField> fields) {
  if (holding_) {
    // Built whether or not anything is active now: it may be by the time it is released.
    held_.push_back({std::string(event), line(event, fields)});
    return;
  }
  if (listener_) listener_(event);
  if (!print_ && !record_) return;
  out(line(event, fields));
}

void EventLog::emitNow(std::string_view event, std::initializer_list<JsonField> fields) {
  const bool holding = holding_;
  // With the flag down emit takes its direct path; lines already queued stay there, so this one
  // overtakes them.
  holding_ = false;
  emit(event, fields);
  holding_ = holding;
}

void EventLog::setHolding(bool on) {
  if (holding_ && !on) release(held_.size());
  holding_ = on;
}

void EventLog::release(std::size_t count) {
  count = std::min(count, held_.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (listener_) listener_(held_[i].event);
    if (print_ || record_) out(std::move(held_[i].line));
  }
  held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(count));
  released_ += count;
}

void EventLog::dropHeld(std::size_t keep) {
  // Only shrinks: resize with a larger count would append blank entries.
  if (keep < held_.size()) held_.resize(keep);
}

std::string EventLog::line(std::string_view event, std::initializer_list<JsonField> fields) const {
  // The clock is read when the line is built, so a held line keeps the time of its event.
  std::string line = "{\"t\":" + number(clock_ ? clock_() : 0.0) + ",\"event\":" + quote(event);
  for (const JsonField& f : fields) {
    line += "," + quote(f.key) + ":";
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::int64_t>)
            line += std::to_string(v);
          else if constexpr (std::is_same_v<V, double>)
            line += number(v);
          else if constexpr (std::is_same_v<V, bool>)
            line += v ? "true" : "false";
          else if constexpr (std::is_same_v<V, std::nullptr_t>)
            line += "null";
          else
            line += quote(v);
        },
        f.value);
  }
  line += "}";
  return line;
}

void EventLog::out(std::string line) {
  if (print_) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  if (record_) lines_.push_back(std::move(line));
}

}  // namespace pa
