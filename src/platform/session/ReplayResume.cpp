/*
 * Remembers where replays were left midway, as one settings text of "fingerprint:second" words,
 * the latest first. The fingerprint comes from the file's bytes and not its name, so a replay
 * renamed by marking it to keep does not lose its place. note rewrites the list and second looks a
 * file up in it, both reading it through entries.
 */
#include "platform/session/ReplayResume.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/session/ReplayFile.h"

namespace pa {

namespace {

using Entry = std::pair<std::string, std::int64_t>;

bool hexDigits(const std::string& s) {
  return s.size() == 16 &&
         std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// What the store holds, each entry checked: a damaged value reads as fewer places, never as a
// wrong one.
std::vector<Entry> entries(const SettingsStore& store) {
  std::vector<Entry> out;
  std::istringstream words(store.getString(ReplayResume::kKey));
  for (std::string w; words >> w && out.size() < ReplayResume::kKept;) {
    const std::size_t colon = w.find(':');
    if (colon == std::string::npos) continue;
    const std::string fp = w.substr(0, colon);
    const std::string digits = w.substr(colon + 1);
    // Digits alone, six at most, so stoll below can neither throw nor overflow.
    if (!hexDigits(fp) || digits.empty() || digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    const std::int64_t second = std::stoll(digits);
    if (second > 0 && second <= replay::kMaxTick / replay::kTicksPerSecond) out.emplace_back(fp, second);
  }
  return out;
}

}  // namespace

// Mixes in each byte by xor and multiplication, so order counts as well as content. Empty means no
// fingerprint: the file cannot be opened or read, or is over the size limit.
std::string ReplayResume::fingerprint(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::uint64_t h = 14695981039346656037ull;
  std::size_t total = 0;
  char buf[1 << 14];
  while (in) {
    in.read(buf, sizeof buf);
    // The last read usually comes up short and fails the stream, yet its bytes count, so they are
    // handled before `in` is tested again.
    const auto n = static_cast<std::size_t>(in.gcount());
    total += n;
    if (total > replay::kMaxFileBytes) return {};
    for (std::size_t i = 0; i < n; ++i) {
      h ^= static_cast<std::uint8_t>(buf[i]);
      h *= 1099511628211ull;
    }
  }
  if (in.bad()) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex(16, '0');
  for (int i = 0; i < 16; ++i) hex[static_cast<std::size_t>(15 - i)] = kHex[(h >> (4 * i)) & 15u];
  return hex;
}

std::int64_t ReplayResume::second(const SettingsStore& store, const std::string& path) {
  // Spares reading the whole replay when no place was ever stored.
  if (!store.hasKey(kKey)) return 0;
  const std::string fp = fingerprint(path);
  if (fp.empty()) return 0;
  for (const auto& [f, s] : entries(store)) {
    if (f == fp) return s;
  }
  return 0;
}

// A second of zero or less forgets the file. From "A:30 B:12", noting B at 40 gives "B:40 A:30",
// and noting A at 0 then leaves "B:40".
void ReplayResume::note(SettingsStore& store, const std::string& path, std::int64_t second) {
  const std::string fp = fingerprint(path);
  if (fp.empty()) return;
  std::vector<Entry> all = entries(store);
  const bool had = std::any_of(all.begin(), all.end(), [&](const Entry& e) { return e.first == fp; });
  if (!had && second <= 0) return;  // nothing to write: no key for a file never left midway
  std::erase_if(all, [&](const Entry& e) { return e.first == fp; });
  if (second > 0) all.insert(all.begin(), {fp, second});
  // The newest entry is at the front, so the cut takes the one noted longest ago.
  if (all.size() > kKept) all.resize(kKept);
  std::string value;
  for (const auto& [f, s] : all) value += (value.empty() ? "" : " ") + f + ":" + std::to_string(s);
  store.setString(kKey, value);
}

}  // namespace pa
