/*
 * Builds the list of saved matches once when the screen starts, then draws it a page at a time and
 * acts on the chosen line. list() fills `entries` from the two shelves, with describe() taking
 * each file name apart, and show() rewrites the rows from `entries` and `selected`. The receivers
 * of awake() and the keys of update() end in the same methods. `selected` stays inside the list,
 * so the methods that index with it check only that the list is not empty.
 */
#include "frontend/ReplaysMenu.h"

#include <algorithm>
#include <array>
#include "frontend/FixtureReplays.h"
#include "texts/Texts.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/session/ReplayFile.h"
#include "platform/session/ReplayLibrary.h"
#include "platform/session/ReplayPlayer.h"
#include "platform/session/ReplayRecorder.h"
#include "platform/session/ReplayResume.h"
#include "platform/session/ReplayShelf.h"
#include "platform/session/ReplayWatch.h"
#include "platform/ui/Text.h"

namespace pa {

namespace {
constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The length is tested first: a name too short gives false instead of iterators past its end.
bool digits(const std::string& s, std::size_t from, std::size_t n) {
  if (from + n > s.size()) return false;
  return std::all_of(s.begin() + static_cast<long>(from), s.begin() + static_cast<long>(from + n),
                     [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

// Strips the name from the end, then reads the date and the sides independently, so a part that is
// not found stays empty and the others still show. "20260314-201502_France-Italy_2-1.replay" gives
// "14 Mar 2026 20:15", "France - Italy" and "2-1".
ReplaysMenu::Entry ReplaysMenu::describe(const std::string& path, const std::string& fileName) {
  Entry e;
  e.path = path;
  e.kept = ReplayLibrary::isKept(fileName);
  std::string stem = fileName;
  // The order matters: the keep mark stands just before the extension, so it is at the end only
  // once the extension is gone.
  for (std::string_view tail : {ReplayLibrary::kExtension, ReplayLibrary::kKeepMark}) {
    if (stem.size() >= tail.size() && stem.compare(stem.size() - tail.size(), tail.size(), tail) == 0) {
      stem.resize(stem.size() - tail.size());
    }
  }
  // YYYYMMDD-HHMMSS_Sides[_score][-n]
  if (digits(stem, 0, 8) && stem.size() > 15 && stem[8] == '-' && digits(stem, 9, 6)) {
    // The digits were checked above, so std::stoi has a number to read here. They can still name
    // no month, such as 00 or 13, and then "?" stands in its place.
    const int month = std::stoi(stem.substr(4, 2));
    const std::string name = month >= 1 && month <= 12 ? kMonths[static_cast<std::size_t>(month - 1)] : "?";
    // Reading the day as a number drops its leading zero ("05" shows as 5), while hours and
    // minutes are copied as text and keep theirs.
    e.when = std::to_string(std::stoi(stem.substr(6, 2))) + " " + name + " " + stem.substr(0, 4) + " " +
             stem.substr(9, 2) + ":" + stem.substr(11, 2);
  }
  const std::size_t sidesAt = stem.find('_');
  if (sidesAt != std::string::npos) {
    std::string rest = stem.substr(sidesAt + 1);
    const std::size_t scoreAt = rest.find('_');
    // Without a second underscore scoreAt is npos and the whole rest is the sides; the score stays
    // empty, which show() takes for a match that did not end.
    std::string sides = rest.substr(0, scoreAt);
    if (scoreAt != std::string::npos) e.score = rest.substr(scoreAt + 1);
    // A second match of the same second: "-2" after the sides is no part of them.
    if (ReplayLibrary::sameSecondCounter(fileName) > 1) sides.resize(sides.rfind('-'));
    // A name taken twice got "-2", "-3": that is no part of the score.
    const std::size_t dash = e.score.find('-');
    if (dash != std::string::npos) {
      // The first dash lies inside the score and only a second one starts the counter: "2-1-3"
      // becomes "2-1".
      const std::size_t again = e.score.find('-', dash + 1);
      if (again != std::string::npos) e.score.resize(again);
    }
    const std::size_t between = sides.find('-');
    // list() looks for exactly this " - " to translate the two names, so the two places must
    // change together.
    e.sides = between == std::string::npos ? sides : sides.substr(0, between) + " - " + sides.substr(between + 1);
  }
  return e;
}

void ReplaysMenu::awake() {
  registerReceiver("Up", [this] { Up(); });
  registerReceiver("Down", [this] { Down(); });
  registerReceiver("Play", [this] { Play(); });
  registerReceiver("FromStart", [this] { FromStart(); });
  registerReceiver("Keep", [this] { Keep(); });
  registerReceiver("Back", [this] { Back(); });
}

void ReplaysMenu::start() {
  list();
  show();
}

// Starts again from nothing. Without a shelf the list stays empty, and show() then says that there
// are no replays.
void ReplaysMenu::list() {
  entries.clear();
  const auto* shelf = engine().services().get<ReplayShelf>();
  if (!shelf) return;
  // The player's own matches first, as ever; then the competitions' other fixtures, from
  // their own shelf.
  std::vector<std::pair<ReplayLibrary::Entry, bool>> files;
  // Each library's own order is kept, as nothing is sorted here; the bool only remembers which
  // shelf a file came from.
  for (auto& f : ReplayLibrary(shelf->folder).list()) files.emplace_back(std::move(f), false);
  for (auto& f : ReplayLibrary(fixtureReplayFolder(shelf->folder)).list()) files.emplace_back(std::move(f), true);
  for (const auto& [f, fixture] : files) {
    Entry e = describe(f.path, f.name);
    e.fixture = fixture;
    e.resume = ReplayResume::second(engine().settings(), f.path);
    // The file names the stored teams; the list shows them as the player reads them.
    if (const std::size_t dash = e.sides.find(" - "); dash != std::string::npos) {
      // The 3 is the length of " - ", so the second name starts right after it.
      e.sides = teamText(engine(), e.sides.substr(0, dash)) + " - " + teamText(engine(), e.sides.substr(dash + 3));
    }
    // The header is all the list needs: a screen of long matches opens at once.
    std::string error;
    auto h = replay::loadReplayHeader(f.path, PA_VERSION, isReplayInputName, error);
    // An empty refusal means the replay can be played. Any other file stays in the list and can
    // still be chosen, with a notice where the stadium would be.
    if (h && ReplayPlayer::refusal(*h, engine().scenes(), shelf->hooks).empty()) {
      e.stadium = stadiumName ? stadiumName(h->sceneName) : h->sceneName;
    } else {
      e.stadium = text(engine(), "replays.unplayable");
    }
    entries.push_back(std::move(e));
  }
  // The inner max is for an empty list: its upper bound would be -1, below the lower one, which
  // std::clamp does not allow.
  selected = std::clamp(selected, 0, std::max(0, static_cast<int>(entries.size()) - 1));
}

void ReplaysMenu::show() {
  // The chosen line stays in view: the list scrolls a page at a time.
  const int first = selected / kRows * kRows;
  // The integer division above finds the page: with 8 rows and entry 10 chosen, first is 8 and the
  // entry stands on row 2.
  for (int i = 0; i < kRows && i < static_cast<int>(rows.size()); ++i) {
    const int at = first + i;
    const bool has = at < static_cast<int>(entries.size());
    std::string line;
    if (has) {
      const Entry& e = entries[static_cast<std::size_t>(at)];
      // A fixture of a competition says so where the date would be: the game played it, not
      // the player, and the line stays as short as the player's own.
      line = (e.fixture ? text(engine(), "replays.fixture_mark") : e.when) + "     " + e.sides + "     " +
             (e.score.empty() ? text(engine(), "replays.not_finished") : e.score) + "     " + e.stadium;
      if (e.kept) line += "     " + text(engine(), "replays.kept_mark");
      if (e.resume > 0) line += "     " + text(engine(), "replays.from") + minutesAndSeconds(e.resume);
    }
    // Rows past the last entry get an empty line, or the text of the page before would stay on
    // them.
    if (rows[static_cast<std::size_t>(i)]) rows[static_cast<std::size_t>(i)]->text = line;
    if (i < static_cast<int>(marks.size()) && marks[static_cast<std::size_t>(i)]) {
      marks[static_cast<std::size_t>(i)]->setActive(has && at == selected);
    }
  }
  if (!status) return;
  if (entries.empty()) {
    status->text = text(engine(), "replays.none");
    return;
  }
  // The chosen one's place (a message says what happened after it).
  const Entry& e = entries[static_cast<std::size_t>(selected)];
  // An entry with no stored place clears the status, and with it any earlier message. A caller
  // with something to say must therefore write it after show().
  status->text = e.resume > 0 ? text(engine(), "replays.resumes") + minutesAndSeconds(e.resume) +
                                    text(engine(), "replays.or_start")
                              : std::string();
}

// The tests are separate, so two keys going down in the same frame both act, in this order.
void ReplaysMenu::update() {
  Input& in = input();
  if (in.getKeyDown("joystick button 5")) Up();
  if (in.getKeyDown("joystick button 6")) Down();
  if (in.getKeyDown("joystick button 10")) Play();
  if (in.getKeyDown("home") || in.getKeyDown("joystick button 4")) FromStart();
  if (in.getKeyDown("joystick button 11")) Keep();
  if (in.getKeyDown("escape") || in.getKeyDown("backspace")) Back();
}

void ReplaysMenu::Up() {
  if (selected > 0) --selected;
  show();
}

void ReplaysMenu::Down() {
  // Adding to `selected` rather than subtracting from the unsigned size keeps an empty list right:
  // 1 < 0 is false and `selected` stays 0. The choice stops at both ends and does not wrap.
  if (selected + 1 < static_cast<int>(entries.size())) ++selected;
  show();
}

void ReplaysMenu::Play() {
  if (entries.empty()) return;
  // With no stored place `resume` is 0, so this is then the same as FromStart().
  watch(entries[static_cast<std::size_t>(selected)].resume);
}

void ReplaysMenu::FromStart() {
  if (entries.empty()) return;
  watch(0);
}

// The callers have made sure that there is a chosen entry. A refusal leaves this screen as it is
// and puts the reason in the status line.
void ReplaysMenu::watch(std::int64_t fromSecond) {
  const Entry& e = entries[static_cast<std::size_t>(selected)];
  std::string error;
  ReplayWatch::Refusal why = ReplayWatch::Refusal::None;
  if (ReplayWatch::start(engine(), e.path, "Replays", error, &why, fromSecond)) {
    engine().events().emit("replay_watch", {{"file", e.path}, {"from", fromSecond}});
  } else if (status) {
    using R = ReplayWatch::Refusal;
    // A reason without a text of its own falls through to the unreadable one.
    const char* key = why == R::NotKept       ? "replays.why.not_kept"
                      : why == R::Watching    ? "replays.why.watching"
                      : why == R::NotRecorded ? "replays.why.no_match"
                                              : "replays.why.unreadable";
    status->text = text(engine(), "replays.cannot_play") + text(engine(), key);
  }
}

void ReplaysMenu::Keep() {
  if (entries.empty()) return;
  const Entry& e = entries[static_cast<std::size_t>(selected)];
  const bool keep = !e.kept;
  // The mark is part of the file's name, so marking changes the path. The entry must take the new
  // one, or the next Play or Keep would ask for the old name; an empty path means failure and
  // leaves the entry untouched.
  const std::string path = ReplayLibrary::setKept(e.path, keep);
  if (path.empty()) {
    if (status) status->text = text(engine(), "replays.mark_failed");
    return;
  }
  // The mark leaves the order alone: only this line changes.
  entries[static_cast<std::size_t>(selected)].path = path;
  entries[static_cast<std::size_t>(selected)].kept = keep;
  // Comes before the message below, because show() rewrites the status line.
  show();
  if (status) status->text = text(engine(), keep ? "replays.kept" : "replays.unkept");
}

void ReplaysMenu::Back() {
  engine().scenes().loadScene("MenuStart");
}

}  // namespace pa
