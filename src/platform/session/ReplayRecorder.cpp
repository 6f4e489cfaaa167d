/*
 * Writes a scene's header, input changes and state hashes to a new file while the scene is played.
 * sceneBuilding opens the file, afterInput adds each tick's lines, flush writes them out and
 * finish closes the file and gives it its scored name. An fd_ below zero means nothing is being
 * recorded. Lines collect in pending_, but while confirming they wait with their tick in waiting_
 * until confirm moves them on or rewind drops them.
 */
#include "platform/session/ReplayRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/input/Bindings.h"
#include "platform/input/KeyNames.h"
#include "platform/session/ReplayLibrary.h"

namespace pa {

namespace fs = std::filesystem;

namespace {
// Syncing a file does not make its name in the folder durable; that takes a sync of the folder,
// after a file is created or renamed. A folder that cannot be opened is passed over, as recording
// works without it.
void syncFolder(const std::string& folder) {
  const int d = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return;
  ::fsync(d);
  ::close(d);
}

// Refuses control characters, line breaks among them, and anything over 200 bytes. The unsigned
// char matters: bytes from 0x80 up, as in UTF-8 text, would count as below 0x20 where char is
// signed.
bool printableText(const std::string& t) {
  for (unsigned char c : t) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  return t.size() <= 200;
}

char hexDigit(std::uint64_t v) {
  return "0123456789abcdef"[v & 15u];
}
}  // namespace

bool isReplayInputName(std::string_view name) {
  if (name == "Horizontal" || name == "Vertical" || isGameButtonName(name)) return true;
  constexpr std::string_view mouse = "mouse ";
  // substr stops at the end of a shorter name, so no length check is needed. "mouse 0" to "mouse
  // 9" pass, "mouse 10" does not.
  if (name.substr(0, mouse.size()) == mouse) {
    const std::string_view n = name.substr(mouse.size());
    return n.size() == 1 && n[0] >= '0' && n[0] <= '9';
  }
  return isKeyName(name);
}

ReplayRecorder::ReplayRecorder(Engine& engine, ReplayHooks hooks, std::string folder, std::string gameVersion,
                               std::size_t kept)
    : engine_(engine),
      hooks_(std::move(hooks)),
      folder_(std::move(folder)),
      gameVersion_(std::move(gameVersion)),
      kept_(kept) {}

ReplayRecorder::~ReplayRecorder() {
  if (fd_ >= 0) {
    // The scene is gone by now: the file keeps its name without a result.
    add(replay::endLine(tick_));
    flush(true);
    ::close(fd_);
  }
}

// Gives up on the file but leaves what was written under its present name. Unwritten lines are
// dropped, and fd_ at -1 turns the later calls into no-ops.
void ReplayRecorder::stop(const std::string& why) {
  engine_.log().debug("replay " + path_ + " not written on: " + why);
  ::close(fd_);
  fd_ = -1;
  pending_.clear();
}

// A write may take only part of the text, so it goes on from `at`, and one interrupted by a signal
// is tried again. Any other failure ends the recording through stop, so a caller that goes on to
// use fd_ must check it again.
void ReplayRecorder::flush(bool sync) {
  if (fd_ < 0) return;
  std::size_t at = 0;
  while (at < pending_.size()) {
    const ssize_t n = ::write(fd_, pending_.data() + at, pending_.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      stop(std::strerror(errno));
      return;
    }
    at += static_cast<std::size_t>(n);
  }
  pending_.clear();
  if (sync) ::fsync(fd_);
}

void ReplayRecorder::sceneBuilding(int buildIndex, const std::string& name) {
  if (!enabled_ || !hooks_.records || !hooks_.records(buildIndex, name)) return;
  replay::Header h;
  h.gameVersion = gameVersion_;
  // The scenes before this one drew numbers of their own: the match starts from where they left it.
  h.seed = engine_.random().state();
  h.sceneIndex = buildIndex;
  h.sceneName = name;
  for (const auto& key : hooks_.settingKeys) {
    // A key without a value, or with text that is not printable, is still listed, with the kind a
    // Setting starts out with.
    replay::Setting s;
    s.key = key;
    const auto& values = engine_.settings().values();
    if (auto it = values.find(key); it != values.end()) {
      if (const auto* i = std::get_if<std::int32_t>(&it->second)) {
        s.kind = replay::Setting::Kind::Number;
        s.number = *i;
      } else if (const auto& t = std::get<std::string>(it->second); printableText(t)) {
        s.kind = replay::Setting::Kind::Text;
        s.text = t;
      }
    }
    h.settings.push_back(std::move(s));
  }
  if (hooks_.state) h.state = hooks_.state(engine_);
  axes_.clear();
  for (const auto& b : engine_.input().buttonStates()) {
    if (b.held && isReplayInputName(b.name)) h.held.push_back(b.name);
  }
  for (const auto& a : engine_.input().axisStates()) {
    if (!isReplayInputName(a.name)) continue;
    // axes_ remembers each recordable axis, resting ones too, as the base for later changes; the
    // header lists only those not at rest.
    axes_[a.name] = a.raw;
    if (a.raw != 0.0f || a.smooth != 0.0f) h.axes.push_back({a.name, a.raw, a.smooth});
  }

  std::error_code ec;
  fs::create_directories(folder_, ec);
  ReplayLibrary library(folder_, kept_);
  const std::string base = ReplayLibrary::stem(std::time(nullptr), hooks_.sides ? hooks_.sides(engine_) : "");
  // A stem of its own in every form (scored, marked): a match of the same second that has
  // ended took the plain stem's scored name, and this one's must not collide with it.
  base_ = base;
  // freeStem looks at a listing that may be out of date by the time of the open. O_EXCL then fails
  // with EEXIST and the next number is tried; any other error would come again, so it ends the
  // search.
  for (int n = 1; n < 100 && fd_ < 0; ++n) {
    stem_ = freeStem(base, n);
    if (stem_.empty()) break;
    path_ = (fs::path(folder_) / (stem_ + std::string(ReplayLibrary::kExtension))).string();
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    engine_.log().debug("no replay recorded: cannot create a file in " + folder_);
    return;
  }
  // Playback starts unblocked: a scene that starts blocked says so at its first tick.
  blocked_ = false;
  tick_ = 0;
  lastSync_ = std::chrono::steady_clock::now();
  add(replay::headerText(h));
  flush(true);
  syncFolder(folder_);
  // Pruning waits until the new file exists and names it, so that it is not removed itself.
  library.rotate(path_);
}

// A stem is taken when a file name is the stem alone or goes on with '.' or '_'.
// "20260314-201502_France-Italy_2-1.replay" takes the plain stem, while
// "20260314-201502_France-Italy-2.replay" takes only the one with "-2". Returns empty when no
// number below 100 is free; a folder that cannot be listed counts as having no names.
std::string ReplayRecorder::freeStem(const std::string& base, int from) const {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  for (int n = from; n < 100; ++n) {
    const std::string stem = n == 1 ? base : base + "-" + std::to_string(n);
    const bool taken = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
      if (name.compare(0, stem.size(), stem) != 0) return false;
      const std::string_view tail = std::string_view(name).substr(stem.size());
      return tail.empty() || tail[0] == '.' || tail[0] == '_';
    });
    if (!taken) return stem;
  }
  return {};
}

void ReplayRecorder::afterInput() {
  if (fd_ < 0) return;
  if (tick_ >= replay::kMaxTick) {
    // As long as a match may run: what goes on is no match a replay plays.
    finish();
    return;
  }
  ++tick_;
  // Must come before any line of this tick is added: add() appends to the last waiting entry, and
  // axes_ and blocked_ still hold the values from before the tick, which rewind needs.
  if (confirming_) waiting_.push_back({tick_, {}, axes_, blocked_});
  // The hash of the state the previous tick left, once a second.
  if (tick_ > 1 && (tick_ - 1) % replay::kTicksPerSecond == 0 && hooks_.stateHash) {
    const replay::Hash h{(tick_ - 1) / replay::kTicksPerSecond, hooks_.stateHash(engine_)};
    add(replay::hashLine(h));
    if (engine_.events().active()) {
      std::string hex(16, '0');
      for (int i = 0; i < 16; ++i) hex[static_cast<std::size_t>(15 - i)] = hexDigit(h.value >> (4 * i));
      engine_.events().emit("tick_hash", {{"second", h.second}, {"hash", hex}});
    }
    const auto now = std::chrono::steady_clock::now();
    // Lines are written at each hash, but the slower sync goes by real time, so a run faster than
    // real time does not sync for every second it plays.
    const bool sync = now - lastSync_ >= std::chrono::seconds(1);
    if (sync) lastSync_ = now;
    flush(sync);
  }
  using Kind = replay::Change::Kind;
  if (engine_.input().blocked() != blocked_) {
    blocked_ = engine_.input().blocked();
    add(replay::changeLine({tick_, blocked_ ? Kind::Block : Kind::Unblock, "", 0.0f}));
  }
  for (const auto& b : engine_.input().buttonStates()) {
    if (!(b.down || b.up) || !isReplayInputName(b.name)) continue;
    // With both edges in one tick, the state at its end tells them apart: still held is a Retap,
    // released is a Tap.
    const Kind k = b.down && b.up ? (b.held ? Kind::Retap : Kind::Tap) : b.down ? Kind::Down : Kind::Up;
    add(replay::changeLine({tick_, k, b.name, 0.0f}));
  }
  for (const auto& a : engine_.input().axisStates()) {
    if (!isReplayInputName(a.name)) continue;
    auto it = axes_.find(a.name);
    // An axis not seen before counts as resting at zero, so its first move away from zero is
    // written.
    const float last = it == axes_.end() ? 0.0f : it->second;
    if (a.raw == last) continue;
    axes_[a.name] = a.raw;
    add(replay::changeLine({tick_, Kind::Axis, a.name, a.raw}));
  }
}

// What waits is confirmed before the flag drops, so those lines reach the file ahead of any later
// tick's.
void ReplayRecorder::setConfirming(bool on) {
  if (!on) confirm(tick_);
  confirming_ = on;
}

// Takes the front of waiting_, which is in tick order, and only moves the lines to pending_; the
// next flush writes them.
void ReplayRecorder::confirm(std::int64_t tick) {
  std::size_t n = 0;
  for (; n < waiting_.size() && waiting_[n].tick <= tick; ++n) pending_ += waiting_[n].lines;
  waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(n));
}

// With ticks 10, 11 and 12 waiting, rewind(10) drops 11 and 12, sets tick_ to 10 and restores the
// axes and block state from before tick 11, so the next afterInput records 11 anew. Ticks already
// confirmed cannot be taken back; if none later than `tick` waits, nothing changes.
void ReplayRecorder::rewind(std::int64_t tick) {
  const auto after = std::find_if(waiting_.begin(), waiting_.end(), [&](const Waiting& w) { return w.tick > tick; });
  if (after == waiting_.end()) return;
  tick_ = after->tick - 1;
  axes_ = after->axes;
  blocked_ = after->blocked;
  waiting_.erase(after, waiting_.end());
}

// May be called again once the file is closed and then does nothing. Without a result the file
// keeps the name it was created with.
void ReplayRecorder::finish() {
  if (fd_ < 0) return;
  // Empties waiting_ first, so the end line goes to pending_ behind the last tick instead of
  // staying with a waiting one.
  confirm(tick_);
  add(replay::endLine(tick_));
  flush(true);
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  const std::string result = hooks_.result ? ReplayLibrary::clean(hooks_.result(engine_)) : std::string();
  if (result.empty()) return;
  // The scored name, with a stem of its own should another file have taken it meanwhile (a
  // second game on the same folder): a finished match never lists as unfinished.
  for (int n = 1; n < 100; ++n) {
    // The first try keeps the stem the file already has; later ones look for a free stem from
    // base_, so the counter does not pile up on a stem that has one.
    const std::string stem = n == 1 ? stem_ : freeStem(base_, n);
    if (stem.empty()) break;
    const std::string to =
        (fs::path(folder_) / (stem + "_" + result + std::string(ReplayLibrary::kExtension))).string();
    // Linking refuses a name that is taken, where a rename would overwrite it.
    if (::link(path_.c_str(), to.c_str()) == 0) {
      ::unlink(path_.c_str());
    } else if (errno == EEXIST) {
      continue;
    } else {
      // A folder without hard links: a rename, checked first.
      std::error_code ec;
      if (fs::exists(to, ec)) continue;
      fs::rename(path_, to, ec);
      // When the rename fails too, path_ and stem_ still name the file where it is.
      if (ec) return;
    }
    path_ = to;
    stem_ = stem;
    syncFolder(folder_);
    return;
  }
}

}  // namespace pa
