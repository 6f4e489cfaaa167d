#include "platform/session/ReplayFile.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "platform/core/Quote.h"
#include "platform/resources/FileRead.h"

namespace pa::replay {

namespace {

const char* kindWord(Change::Kind k) {
  switch (k) {
    case Change::Kind::Down:
      return "down";
    case Change::Kind::Up:
      return "up";
    case Change::Kind::Tap:
      return "tap";
    case Change::Kind::Retap:
      return "retap";
    case Change::Kind::Axis:
      return "axis";
    case Change::Kind::Block:
      return "block";
    case Change::Kind::Unblock:
      return "unblock";
  }
  return "down";
}

// A whole number past `most`, however many digits it has: no tick of a match goes there, so
// the file is refused rather than read as damaged.
bool pastMost(std::string_view t, std::int64_t most) {
  if (t.empty()) return false;
  for (const char c : t) {
    if (c < '0' || c > '9') return false;
  }
  // Eighteen digits always fit a 64-bit number.
  return t.size() > 18 || std::stoll(std::string(t)) > most;
}

bool wholeNumber(std::string_view t, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  if (t.empty() || t.size() > 20) return false;
  const std::string s(t);
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || end != s.c_str() + s.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool unsignedNumber(std::string_view t, int base, std::uint64_t& out) {
  if (t.empty() || t.size() > 20 || t[0] == '-' || t[0] == '+') return false;
  const std::string s(t);
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(s.c_str(), &end, base);
  if (errno != 0 || end != s.c_str() + s.size()) return false;
  out = v;
  return true;
}

bool finiteFloat(std::string_view t, float lo, float hi, float& out) {
  if (t.empty() || t.size() > 32) return false;
  const std::string s(t);
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v) || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Splits off the first word; the rest (which may hold blanks, as input names do) stays.
std::string_view word(std::string_view& rest) {
  const auto space = rest.find(' ');
  std::string_view w = rest.substr(0, space);
  rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
  return w;
}

// Settings keys and state keys: a plain identifier.
bool plainKey(std::string_view k) {
  if (k.empty() || k.size() > 64) return false;
  for (char c : k) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

bool printable(std::string_view t) {
  for (unsigned char c : t) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

}  // namespace

std::string floatText(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

std::string headerText(const Header& h) {
  std::string t = std::string(kMagic) + " " + std::to_string(kFormatVersion) + "\n";
  t += "game-version " + h.gameVersion + "\n";
  t += "seed";
  for (const std::uint64_t w : h.seed) {
    char buf[24];
    std::snprintf(buf, sizeof buf, " %016" PRIx64, w);
    t += buf;
  }
  t += "\n";
  t += "scene " + std::to_string(h.sceneIndex) + " " + h.sceneName + "\n";
  for (const auto& s : h.settings) {
    t += "setting " + s.key;
    if (s.kind == Setting::Kind::Absent) t += " absent\n";
    if (s.kind == Setting::Kind::Number) t += " int " + std::to_string(s.number) + "\n";
    if (s.kind == Setting::Kind::Text) t += " text " + s.text + "\n";
  }
  for (const auto& s : h.state) t += "state " + s.key + " " + s.value + "\n";
  for (const auto& n : h.held) t += "held " + n + "\n";
  for (const auto& a : h.axes) t += "axis-start " + floatText(a.raw) + " " + floatText(a.smooth) + " " + a.name + "\n";
  return t + "start\n";
}

std::string changeLine(const Change& c) {
  std::string t = std::to_string(c.tick) + " " + kindWord(c.kind);
  if (c.kind == Change::Kind::Block || c.kind == Change::Kind::Unblock) return t + "\n";
  t += " ";
  if (c.kind == Change::Kind::Axis) t += floatText(c.value) + " ";
  return t + c.name + "\n";
}

std::string hashLine(const Hash& h) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "hash %" PRId64 " %016" PRIx64 "\n", h.second, h.value);
  return buf;
}

std::string endLine(std::int64_t tick) {
  return "end " + std::to_string(tick) + "\n";
}

namespace {

// A number past the longest match refuses the whole file: no recording goes there.
constexpr const char* kTooLong = "goes on longer than any match";

// The header alone when `headerOnly` (the rest of the text may be missing).
std::optional<Replay> parse(std::string_view text, const std::string& gameVersion, const NameCheck& isName,
                            std::string& error, bool headerOnly) {
  if (text.size() > kMaxFileBytes) {
    error = "is larger than any replay";
    return std::nullopt;
  }
  Replay r;
  Header& h = r.header;
  std::size_t at = 0;
  std::size_t lineNo = 0;
  bool inBody = false;
  bool sawSeed = false, sawScene = false, sawVersion = false;
  // A cut after a tick's first change may have lost the rest of that tick's changes.
  bool lastWasChange = false;
  auto cut = [&](std::string problem) {
    if (lastWasChange && r.lastTick > 0) --r.lastTick;
    r.problem = std::move(problem);
    return r;
  };
  auto nameOk = [&](std::string_view n) { return !n.empty() && n.size() <= 64 && printable(n) && isName(n); };
  while (at < text.size()) {
    const std::size_t nl = text.find('\n', at);
    if (nl == std::string_view::npos) break;  // a torn last line: as if cut before it
    std::string_view line = text.substr(at, nl - at);
    at = nl + 1;
    ++lineNo;
    const std::string where = "line " + std::to_string(lineNo);
    if (line.size() > kMaxLineBytes || !printable(line)) {
      if (!inBody) {
        error = "is damaged (" + where + ")";
        return std::nullopt;
      }
      return cut("is damaged at " + where);
    }
    std::string_view rest = line;
    const std::string_view w = word(rest);
    if (!inBody) {
      if (lineNo > kMaxHeaderLines) {
        error = "is damaged (no start of play in its header)";
        return std::nullopt;
      }
      std::int64_t n = 0;
      bool ok = true;
      if (lineNo == 1) {
        if (w != kMagic) {
          error = "is no replay";
          return std::nullopt;
        }
        if (!wholeNumber(rest, 0, 1000000, n)) {
          error = "is damaged (line 1)";
          return std::nullopt;
        }
        if (n < kOldestFormatVersion || n > kFormatVersion) {
          error = "is in replay format " + std::to_string(n) + "; this game plays formats " +
                  std::to_string(kOldestFormatVersion) + " to " + std::to_string(kFormatVersion);
          return std::nullopt;
        }
        h.formatVersion = static_cast<int>(n);
      } else if (w == "game-version") {
        h.gameVersion = std::string(rest);
        sawVersion = true;
        if (h.gameVersion != gameVersion) {
          error = "was recorded by version " + quoteValue(h.gameVersion) + " of the game; this is " + gameVersion;
          return std::nullopt;
        }
      } else if (w == "seed") {
        std::uint64_t any = 0;
        for (auto& w : h.seed) {
          const std::string_view hex = word(rest);
          ok = ok && hex.size() == 16 && unsignedNumber(hex, 16, w);
          any |= w;
        }
        ok = ok && rest.empty() && any != 0;
        sawSeed = ok;
      } else if (w == "scene") {
        const std::string_view idx = word(rest);
        ok = wholeNumber(idx, -1, 100000, n) && !rest.empty() && rest.size() <= 64;
        h.sceneIndex = static_cast<int>(n);
        h.sceneName = std::string(rest);
        sawScene = ok;
      } else if (w == "setting") {
        Setting s;
        s.key = std::string(word(rest));
        const std::string_view kind = word(rest);
        ok = plainKey(s.key) && h.settings.size() < 64;
        if (kind == "absent" && rest.empty()) {
          s.kind = Setting::Kind::Absent;
        } else if (kind == "int" && wholeNumber(rest, INT32_MIN, INT32_MAX, n)) {
          s.kind = Setting::Kind::Number;
          s.number = static_cast<std::int32_t>(n);
        } else if (kind == "text") {
          s.kind = Setting::Kind::Text;
          s.text = std::string(rest);
        } else {
          ok = false;
        }
        h.settings.push_back(std::move(s));
      } else if (w == "state") {
        StateValue v{std::string(word(rest)), std::string(rest)};
        ok = plainKey(v.key) && h.state.size() < 64;
        h.state.push_back(std::move(v));
      } else if (w == "held") {
        ok = nameOk(rest) && h.held.size() < 128;
        h.held.emplace_back(rest);
      } else if (w == "axis-start") {
        AxisStart a;
        ok = finiteFloat(word(rest), -1.0f, 1.0f, a.raw) && finiteFloat(word(rest), -1.0f, 1.0f, a.smooth) &&
             nameOk(rest) && h.axes.size() < 128;
        a.name = std::string(rest);
        h.axes.push_back(std::move(a));
      } else if (w == "start" && rest.empty()) {
        if (!sawVersion || !sawSeed || !sawScene) {
          error = "is damaged (its header lacks the game version, the seed or the scene)";
          return std::nullopt;
        }
        inBody = true;
        if (headerOnly) return r;
      } else {
        ok = false;
      }
      if (!ok) {
        error = "is damaged (" + where + ")";
        return std::nullopt;
      }
      continue;
    }
    // The body: each line either extends what is known or stops the reading there.
    std::int64_t n = 0;
    bool ok = true;
    if (r.endTick) {
      ok = false;  // nothing follows the end
    } else if (w == "hash") {
      std::uint64_t value = 0;
      const std::string_view sec = word(rest);
      if (pastMost(sec, kMaxTick / kTicksPerSecond)) {
        error = kTooLong;
        return std::nullopt;
      }
      const std::int64_t last = r.hashes.empty() ? 0 : r.hashes.back().second;
      ok = wholeNumber(sec, last + 1, kMaxTick / kTicksPerSecond, n) && rest.size() == 16 &&
           unsignedNumber(rest, 16, value) && n * kTicksPerSecond >= r.lastTick;
      if (ok) {
        r.hashes.push_back({n, value});
        r.lastTick = n * kTicksPerSecond;
      }
    } else if (w == "end") {
      if (pastMost(rest, kMaxTick)) {
        error = kTooLong;
        return std::nullopt;
      }
      ok = wholeNumber(rest, r.lastTick, kMaxTick, n);
      if (ok) {
        r.endTick = n;
        r.lastTick = n;
      }
    } else if (pastMost(w, kMaxTick)) {
      error = kTooLong;
      return std::nullopt;
    } else if (wholeNumber(w, std::max<std::int64_t>(r.lastTick, 1), kMaxTick, n)) {
      Change c;
      c.tick = n;
      const std::string_view kind = word(rest);
      const bool blocks = h.formatVersion >= 2;
      if (kind == "down")
        c.kind = Change::Kind::Down;
      else if (kind == "up")
        c.kind = Change::Kind::Up;
      else if (kind == "tap")
        c.kind = Change::Kind::Tap;
      else if (kind == "retap")
        c.kind = Change::Kind::Retap;
      else if (kind == "axis")
        c.kind = Change::Kind::Axis;
      else if (kind == "block" && blocks)
        c.kind = Change::Kind::Block;
      else if (kind == "unblock" && blocks)
        c.kind = Change::Kind::Unblock;
      else
        ok = false;
      if (ok && c.kind == Change::Kind::Axis) ok = finiteFloat(word(rest), -1.0f, 1.0f, c.value);
      if (c.kind == Change::Kind::Block || c.kind == Change::Kind::Unblock) {
        ok = ok && rest.empty();
      } else {
        ok = ok && nameOk(rest);
      }
      if (ok) {
        c.name = std::string(rest);
        r.changes.push_back(std::move(c));
        r.lastTick = n;
      }
    } else {
      ok = false;
    }
    if (!ok) return cut("is damaged at " + where);
    lastWasChange = w != "hash" && w != "end";
  }
  if (!inBody) {
    error = "is cut short in its header";
    return std::nullopt;
  }
  if (!r.endTick) return cut("is cut short");
  return r;
}

}  // namespace

bool hashesComplete(const Replay& r) {
  // Hash s is written at tick s * 60 + 1, before that tick's changes.
  const std::int64_t expected = r.lastTick > 0 ? (r.lastTick - 1) / kTicksPerSecond : 0;
  std::int64_t have = 0;
  for (const Hash& h : r.hashes) have += h.second <= expected;
  return have == expected;
}

std::optional<Replay> parseReplay(std::string_view text, const std::string& gameVersion, const NameCheck& isName,
                                  std::string& error) {
  return parse(text, gameVersion, isName, error, false);
}

std::optional<Replay> loadReplay(const std::string& path, const std::string& gameVersion, const NameCheck& isName,
                                 std::string& error) {
  std::string text;
  std::string why;
  if (!readRegularFile(path, kMaxFileBytes, text, why)) {
    error = "cannot be read (" + why + ")";
    return std::nullopt;
  }
  return parseReplay(text, gameVersion, isName, error);
}

std::optional<Header> loadReplayHeader(const std::string& path, const std::string& gameVersion, const NameCheck& isName,
                                       std::string& error) {
  std::string why;
  const int fd = openRegularFile(path, why);
  if (fd < 0) {
    error = "cannot be read (" + why + ")";
    return std::nullopt;
  }
  std::string text(kMaxHeaderBytes, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  text.resize(got);
  auto r = parse(text, gameVersion, isName, error, true);
  if (!r) return std::nullopt;
  return std::move(r->header);
}

}  // namespace pa::replay
