#include "platform/session/ReplayLibrary.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace pa {

namespace fs = std::filesystem;

namespace {
bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}
}  // namespace

bool ReplayLibrary::isKept(std::string_view name) {
  return endsWith(name, std::string(kKeepMark) + std::string(kExtension));
}

std::vector<ReplayLibrary::Entry> ReplayLibrary::list() const {
  std::vector<Entry> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code sec;
    if (!endsWith(name, kExtension) || !it->is_regular_file(sec)) continue;
    out.push_back({it->path().string(), name, isKept(name)});
  }
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name > b.name; });
  return out;
}

std::string ReplayLibrary::setKept(const std::string& path, bool keep) {
  const fs::path p(path);
  std::string name = p.filename().string();
  if (!endsWith(name, kExtension)) return {};
  if (isKept(name) == keep) return path;
  std::string stemPart = name.substr(0, name.size() - kExtension.size());
  if (keep) {
    stemPart += kKeepMark;
  } else {
    stemPart.resize(stemPart.size() - kKeepMark.size());
  }
  const fs::path to = p.parent_path() / (stemPart + std::string(kExtension));
  std::error_code ec;
  if (fs::exists(to, ec)) return {};
  fs::rename(p, to, ec);
  return ec ? std::string() : to.string();
}

void ReplayLibrary::rotate(const std::string& current) const {
  const auto entries = list();
  std::size_t count = entries.size();
  for (auto it = entries.rbegin(); it != entries.rend() && count > kKept; ++it) {
    if (it->kept || fs::path(it->path) == fs::path(current)) continue;
    std::error_code ec;
    if (fs::remove(it->path, ec)) --count;
  }
}

std::string ReplayLibrary::clean(std::string_view word) {
  std::string out;
  for (char c : word) {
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
  return s.empty() ? std::string(date) : std::string(date) + "_" + s;
}

}  // namespace pa
