/*
 * Manages a folder of replay files with no index beside it: when a file was recorded, its place
 * within a second and whether it is kept all come from its name. Listing reads the folder afresh
 * and sorts newest first, and rotation walks that list from its far end to delete the oldest files
 * not marked as kept. Marking is a rename, so a path held from before it goes stale.
 */
#include "platform/session/ReplayLibrary.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace pa {

namespace fs = std::filesystem;

namespace {
bool endsWith(std::string_view s, std::string_view tail) {
  // The size is tested first because the subtraction would wrap around for a name shorter than the
  // tail.
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}
}  // namespace

bool ReplayLibrary::isKept(std::string_view name) {
  return endsWith(name, std::string(kKeepMark) + std::string(kExtension));
}

std::vector<ReplayLibrary::Entry> ReplayLibrary::list() const {
  std::vector<Entry> out;
  std::error_code ec;
  // A folder that is missing or cannot be read gives an empty list rather than an exception; an
  // error on the way ends the walk with what was found.
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // A separate code, so that one file whose type cannot be read is skipped without ending the
    // loop.
    std::error_code sec;
    if (!endsWith(name, kExtension) || !it->is_regular_file(sec)) continue;
    out.push_back({it->path().string(), name, isKept(name)});
  }
  // Newest first: by the date, then the same second's counter ("-2" is newer than none, though
  // it sorts before the plain name letter by letter).
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
    const std::string_view da = std::string_view(a.name).substr(0, kDateLength);
    const std::string_view db = std::string_view(b.name).substr(0, kDateLength);
    if (da != db) return da > db;
    const int ca = sameSecondCounter(a.name), cb = sameSecondCounter(b.name);
    if (ca != cb) return ca > cb;
    // Settles remaining ties so that the order does not depend on how the folder was read.
    return a.name > b.name;
  });
  return out;
}

// Returns the path the file now has, or an empty string when it is no replay, the new name is
// taken or the rename fails.
std::string ReplayLibrary::setKept(const std::string& path, bool keep) {
  const fs::path p(path);
  std::string name = p.filename().string();
  if (!endsWith(name, kExtension)) return {};
  if (isKept(name) == keep) return path;
  std::string stemPart = name.substr(0, name.size() - kExtension.size());
  if (keep) {
    stemPart += kKeepMark;
  } else {
    // Cannot underflow: the test above leaves only names that carry the mark here.
    stemPart.resize(stemPart.size() - kKeepMark.size());
  }
  const fs::path to = p.parent_path() / (stemPart + std::string(kExtension));
  std::error_code ec;
  // A POSIX rename silently replaces its target, which would lose another recording.
  if (fs::exists(to, ec)) return {};
  fs::rename(p, to, ec);
  return ec ? std::string() : to.string();
}

// "France-Italy-2" gives 2 and "France-Italy" gives 1, the value for a name without a counter.
int ReplayLibrary::sameSecondCounter(std::string_view name) {
  // <date>_<home>-<visiting>[-<n>][_<score>][.keep].replay
  const std::size_t sides = name.find('_');
  if (sides == std::string_view::npos) return 1;
  std::string_view rest = name.substr(sides + 1);
  rest = rest.substr(0, std::min(rest.find('_'), rest.find('.')));
  const std::size_t first = rest.find('-');
  const std::size_t last = rest.rfind('-');
  // A counter needs a second hyphen and one or two digits after it, so n stays below 100.
  if (first == std::string_view::npos || last == first || last + 1 >= rest.size() || rest.size() - last > 3) return 1;
  int n = 0;
  for (const char c : rest.substr(last + 1)) {
    if (c < '0' || c > '9') return 1;
    n = n * 10 + (c - '0');
  }
  return n;
}

void ReplayLibrary::rotate(const std::string& current) const {
  const auto entries = list();
  // Marked files are never removed, and so never count toward the ones kept.
  std::size_t count =
      static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.kept; }));
  // Reverse order means oldest first. The current file is never removed but does count toward the
  // limit.
  for (auto it = entries.rbegin(); it != entries.rend() && count > kept_; ++it) {
    if (it->kept || fs::path(it->path) == fs::path(current)) continue;
    std::error_code ec;
    // Only a real removal lowers the count, so when one file cannot be deleted the next newer one
    // goes instead.
    if (fs::remove(it->path, ec)) --count;
  }
}

std::string ReplayLibrary::clean(std::string_view word) {
  std::string out;
  for (char c : word) {
    // Other bytes are dropped, not replaced: "Costa Rica" becomes "CostaRica". No dot or slash can
    // get into a file name this way.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (ok && out.size() < 40) out += c;
  }
  return out;
}

std::string ReplayLibrary::stem(std::time_t when, std::string_view sides) {
  std::tm tm{};
  localtime_r(&when, &tm);
  char date[32];
  std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", &tm);
  const std::string s = clean(sides);
  // Without usable sides the underscore goes too, and sameSecondCounter reads such a name as 1.
  return s.empty() ? std::string(date) : std::string(date) + "_" + s;
}

}  // namespace pa
