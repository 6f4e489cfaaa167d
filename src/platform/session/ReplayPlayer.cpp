/*
 * Feeds a loaded replay into the engine tick by tick and checks that the game still plays as
 * recorded. sceneBuilding starts the playback; from then on beginFrame advances tick_ and applies
 * that tick's changes, afterInput compares state hashes and endFrame decides whether the file is
 * played out. tick_, nextChange_, nextHash_, held_ and blocked_ together are the position in the
 * file, and keep and putBack copy them as one. Each ending goes through report, after which
 * outcome_ is no longer Playing and the frame callbacks return at once.
 */
#include "platform/session/ReplayPlayer.h"

#include <algorithm>

#include "platform/ads/HouseAds.h"
#include "platform/core/Quote.h"
#include "platform/core/SceneManager.h"
#include "platform/input/LiveBindings.h"

namespace pa {

ReplayPlayer::ReplayPlayer(Engine& engine, ReplayHooks hooks, replay::Replay replay, std::string file)
    : engine_(engine), hooks_(std::move(hooks)), replay_(std::move(replay)), file_(std::move(file)) {}

// The recorded settings go in first and the personal keys over them, so the player's own value
// wins where both have one; a personal key that `own` lacks keeps its recorded value.
std::unique_ptr<SettingsStore> ReplayPlayer::settingsFor(const replay::Header& header, const SettingsStore& own,
                                                         const ReplayHooks& hooks) {
  auto store = settingsFor(header);
  for (const std::string& key : hooks.personalKeys) {
    if (own.hasKey(key)) store->setString(key, own.getString(key));
  }
  return store;
}

// A setting that is neither text nor number is passed over, so its key stays absent from the store
// just as it had no usable value when recorded.
std::unique_ptr<SettingsStore> ReplayPlayer::settingsFor(const replay::Header& header) {
  auto store = SettingsStore::inMemory();
  for (const auto& s : header.settings) {
    if (s.kind == replay::Setting::Kind::Text) store->setString(s.key, s.text);
    if (s.kind == replay::Setting::Kind::Number) store->setInt(s.key, s.number);
  }
  // The file says where the recorded game read nothing behind a card; a card of the playback's
  // own would stand on the player's timing and on cards shown before, neither of them recorded.
  if (header.formatVersion >= 2) store->setString(HouseAds::kAdsKey, "off");
  return store;
}

// Index and name must match in the same entry: the index of one scene with the name of another is
// refused. Without a `records` hook every header is refused.
std::string ReplayPlayer::refusal(const replay::Header& header, const SceneManager& scenes, const ReplayHooks& hooks) {
  const std::string scene = std::to_string(header.sceneIndex) + " " + quoteValue(header.sceneName);
  const auto& entries = scenes.entries();
  const bool one = std::any_of(entries.begin(), entries.end(), [&](const SceneEntry& e) {
    return e.buildIndex == header.sceneIndex && e.name == header.sceneName;
  });
  if (!one) return "names scene " + scene + ", which is no scene of this game";
  if (!hooks.records || !hooks.records(header.sceneIndex, header.sceneName)) {
    return "names scene " + scene + ", which the game never records";
  }
  return {};
}

void ReplayPlayer::prepare() {
  if (hooks_.restoreState) hooks_.restoreState(engine_, replay_.header.state);
}

void ReplayPlayer::sceneBuilding(int buildIndex, const std::string& name) {
  const replay::Header& h = replay_.header;
  // Only the first build of the recorded scene starts the playback; started_ keeps a later build
  // of it from reseeding and feeding the file from the middle.
  if (started_ || buildIndex != h.sceneIndex || name != h.sceneName) return;
  started_ = true;
  LiveBindings::of(engine_).setFrozen(true);
  // The recorder reads the random state in this same callback, so whatever the scene draws from
  // here on comes out as it did then.
  engine_.random().setState(h.seed);
  Input& input = engine_.input();
  input.setSourceFilter(Input::Replay);
  // Cleared before the recorded buttons and axes go in, so nothing pressed in an earlier scene
  // mixes with them.
  input.resetState();
  for (const auto& n : h.held) {
    input.restoreButton(n, true, Input::Replay);
    held_[n] = true;
  }
  for (const auto& a : h.axes) input.restoreAxis(a.name, a.raw, a.smooth, Input::Replay);
}

// Buttons change during playback only through here, which keeps held_ in step with the input; Tap
// and Retap rely on it.
void ReplayPlayer::press(const std::string& name, bool held) {
  engine_.input().setButton(name, held, Input::Replay);
  held_[name] = held;
}

void ReplayPlayer::beginFrame(float) {
  // A held run spends no tick: the next one is fed when the run goes on.
  if (!started_ || outcome_ != Outcome::Playing || engine_.held()) return;
  ++tick_;
  using Kind = replay::Change::Kind;
  const auto& changes = replay_.changes;
  // Relies on the changes being in tick order. Afterwards nextChange_ stands at the first change
  // later than tick_, which holdsSceneLoad builds on.
  for (; nextChange_ < changes.size() && changes[nextChange_].tick <= tick_; ++nextChange_) {
    const replay::Change& c = changes[nextChange_];
    auto it = held_.find(c.name);
    const bool was = it != held_.end() && it->second;
    switch (c.kind) {
      case Kind::Down:
        press(c.name, true);
        break;
      case Kind::Up:
        press(c.name, false);
        break;
      // A tap ends released and a retap ends held, and both need a press and a release within the
      // tick. A button already down is therefore released first for a tap (up, down, up), and one
      // that is up is pressed first for a retap (down, up, down).
      case Kind::Tap:
        if (was) press(c.name, false);
        press(c.name, true);
        press(c.name, false);
        break;
      case Kind::Retap:
        if (!was) press(c.name, true);
        press(c.name, false);
        press(c.name, true);
        break;
      case Kind::Axis:
        engine_.input().setAxis(c.name, c.value, Input::Replay);
        break;
      case Kind::Block:
      case Kind::Unblock:
        blocked_ = c.kind == Kind::Block;
        engine_.input().setBlocked(blocked_);
        break;
    }
  }
}

// The hash belongs to the state the previous tick left, taken at the same point as in the
// recorder. Were there 60 ticks a second, tick 61 would check second 1 and tick 121 second 2; tick
// 1 checks nothing.
void ReplayPlayer::afterInput() {
  if (!started_ || outcome_ != Outcome::Playing) return;
  if (tick_ <= 1 || (tick_ - 1) % replay::kTicksPerSecond != 0 || !hooks_.stateHash) return;
  const std::int64_t second = (tick_ - 1) / replay::kTicksPerSecond;
  const std::uint64_t value = hooks_.stateHash(engine_);
  if (engine_.events().active()) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex(16, '0');
    // Fills from the right, lowest four bits at index 15, so leading zeros stay and the text is
    // always 16 digits.
    for (int i = 0; i < 16; ++i) hex[static_cast<std::size_t>(15 - i)] = kHex[(value >> (4 * i)) & 15u];
    engine_.events().emit("tick_hash", {{"second", second}, {"hash", hex}});
  }
  const auto& hashes = replay_.hashes;
  while (nextHash_ < hashes.size() && hashes[nextHash_].second < second) ++nextHash_;
  // A second without a hash in the file passes uncompared here; endFrame judges whether hashes are
  // lacking. A matching entry is not stepped over now but by the loop above at the next check.
  if (nextHash_ < hashes.size() && hashes[nextHash_].second == second && hashes[nextHash_].value != value) {
    report(Outcome::Diverged, second,
           "replay " + quoteValue(file_) + " diverged at second " + std::to_string(second) +
               ": the game no longer plays as recorded (played to there)");
  }
}

// An unload before the recorded scene has started belongs to another scene, and one at the last
// tick or later is no divergence.
void ReplayPlayer::sceneUnloading(Scene&) {
  if (!started_ || outcome_ != Outcome::Playing || tick_ >= replay_.lastTick) return;
  const std::int64_t second = tick_ / replay::kTicksPerSecond;
  report(Outcome::Diverged, second,
         "replay " + quoteValue(file_) + " diverged at second " + std::to_string(second) +
             ": the scene ended before the recording did");
}

bool ReplayPlayer::holdsSceneLoad() const {
  if (!started_ || outcome_ != Outcome::Playing) return false;
  if (blocked_) return true;
  // The card came up during this tick (the file blocks from the next one): the load it held
  // back waits from now.
  const auto& changes = replay_.changes;
  // beginFrame has used up everything to tick_, so this looks at the changes of the next tick
  // alone: at tick 40, a Block stamped 41 holds the load.
  for (std::size_t i = nextChange_; i < changes.size() && changes[i].tick == tick_ + 1; ++i) {
    if (changes[i].kind == replay::Change::Kind::Block) return true;
  }
  return false;
}

void ReplayPlayer::endFrame() {
  if (!started_ || outcome_ != Outcome::Playing || tick_ < replay_.lastTick || engine_.held()) return;
  // Missing hashes matter only when the game can compute them and the file has no problem of its
  // own; a file with a problem is reported as cut whatever its hashes.
  if (replay_.problem.empty() && hooks_.stateHash && !replay::hashesComplete(replay_)) {
    report(Outcome::Unchecked, -1,
           "replay " + quoteValue(file_) + " lacks state hashes its recorder writes: played to its end, unchecked");
  } else if (replay_.problem.empty()) {
    report(Outcome::Ok, -1, "");
  } else {
    report(Outcome::Cut, -1,
           "replay " + quoteValue(file_) + " " + replay_.problem + ": played to second " +
               std::to_string(tick_ / replay::kTicksPerSecond) + " (tick " + std::to_string(tick_) + ")");
  }
}

void ReplayPlayer::keep(Kept& k) const {
  k.tick = tick_;
  k.nextChange = nextChange_;
  k.nextHash = nextHash_;
  k.held = held_;
  k.blocked = blocked_;
}

// Moves only the place in the file. The engine's input and the scene are not touched, so the
// caller has to put back the snapshot that was taken with this Kept.
void ReplayPlayer::putBack(const Kept& k) {
  if (!started_ || outcome_ != Outcome::Playing) return;
  tick_ = k.tick;
  nextChange_ = k.nextChange;
  nextHash_ = k.nextHash;
  held_ = k.held;
  blocked_ = k.blocked;
}

// A divergedSecond of -1 means no divergence: stoppedSecond_ is then worked out from the ticks
// played, and the event's second is the text "ok" even for a cut file. The outcome is set first,
// so nothing is reported twice by the callbacks, which check for Playing.
void ReplayPlayer::report(Outcome outcome, std::int64_t divergedSecond, std::string message) {
  outcome_ = outcome;
  message_ = std::move(message);
  stoppedSecond_ = divergedSecond >= 0 ? divergedSecond : tick_ / replay::kTicksPerSecond;
  const char* result = outcome == Outcome::Ok          ? "ok"
                       : outcome == Outcome::Cut       ? "cut"
                       : outcome == Outcome::Unchecked ? "unchecked"
                                                       : "diverged";
  if (divergedSecond >= 0) {
    engine_.events().emit("replay", {{"file", file_}, {"second", divergedSecond}, {"result", result}, {"tick", tick_}});
  } else {
    engine_.events().emit("replay", {{"file", file_}, {"second", "ok"}, {"result", result}, {"tick", tick_}});
  }
  // Back to the devices: whatever runs on is the person's again (the watch lets go of what the
  // file held and blocked when it ends).
  engine_.input().setSourceFilter(~0u);
  if (quitWhenDone_) engine_.requestQuit();
}

}  // namespace pa
