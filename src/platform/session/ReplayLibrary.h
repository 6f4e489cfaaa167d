#pragma once
// The replays folder in the data folder: one file a match, named by date, sides and result
// ("20260314-201502_France-Italy_2-1.replay"; a match killed before its end keeps the name
// without a result; a second match of the same second gets "-2" after the sides). The newest
// kKept unmarked files stay (a folder of its own may keep another number); a file marked to
// keep ("....keep.replay") is never removed and does not count toward them. Only the folder's
// own files are listed: a folder inside it is a shelf of its own.
#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace pa {

class ReplayLibrary {
 public:
  // Enough for an evening of matches; a screen can still list them at a glance.
  static constexpr std::size_t kKept = 50;
  static constexpr std::string_view kExtension = ".replay";
  static constexpr std::string_view kKeepMark = ".keep";
  static constexpr const char* kFolderName = "replays";
  static constexpr std::size_t kDateLength = 15;  // YYYYMMDD-HHMMSS

  explicit ReplayLibrary(std::string folder, std::size_t kept = kKept) : folder_(std::move(folder)), kept_(kept) {}
  const std::string& folder() const { return folder_; }
  std::size_t kept() const { return kept_; }

  struct Entry {
    std::string path;
    std::string name;  // file name
    bool kept = false;
  };
  // Newest first (the names begin with the date, then the same second's counter).
  std::vector<Entry> list() const;
  // Marks a replay to keep, or takes the mark away, by renaming it; the new path, or empty
  // when the rename failed.
  static std::string setKept(const std::string& path, bool keep);
  static bool isKept(std::string_view fileName);
  // The counter of a name taken in the same second ("..._France-Italy-2_1-0.replay": 2), 1 without.
  static int sameSecondCounter(std::string_view fileName);
  // Removes the oldest unmarked replays until at most kept() remain; never `current`.
  void rotate(const std::string& current) const;

  // A file stem from the local date and time and the sides: letters, digits and '-' only.
  static std::string stem(std::time_t when, std::string_view sides);
  // Keeps what is safe in a file name (letters, digits, '-', '_').
  static std::string clean(std::string_view word);

 private:
  std::string folder_;
  std::size_t kept_;
};

}  // namespace pa
