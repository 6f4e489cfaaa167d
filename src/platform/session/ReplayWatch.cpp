#include "platform/session/ReplayWatch.h"

#include <cmath>

#include "platform/ads/HouseAds.h"
#include "platform/audio/AudioLevels.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/input/LiveBindings.h"
#include "platform/render/Screen.h"
#include "platform/session/ReplayPlayer.h"
#include "platform/session/ReplayRecorder.h"
#include "platform/session/ReplayResume.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"

namespace pa {

namespace {
// Running on to the next mark: this many ticks a picture, still drawn now and then.
constexpr int kSeekSpeed = 16;
// A scene standing paused or behind a card is run past at this many ticks a picture (two
// seconds of it a picture): nothing moves there worth watching.
constexpr int kStandingSpeed = 120;
// How long the end's line stays up before the screen comes back.
constexpr double kEndShown = 2.5;
const vec4 kStrip{0.02f, 0.04f, 0.10f, 0.78f};
const vec4 kStripText{1.0f, 0.86f, 0.30f, 1.0f};
}  // namespace

bool ReplayWatch::start(Engine& engine, const std::string& path, std::string returnScene, std::string& error,
                        Refusal* refusal, std::int64_t fromSecond) {
  auto refuse = [refusal](Refusal r) {
    if (refusal) *refusal = r;
    return false;
  };
  const auto* shelf = engine.services().get<ReplayShelf>();
  if (!shelf) {
    error = "replays are not kept in this run";
    return refuse(Refusal::NotKept);
  }
  if (current(engine)) {
    error = "a replay is already being watched";
    return refuse(Refusal::Watching);
  }
  auto file = replay::loadReplay(path, PA_VERSION, isReplayInputName, error);
  if (!file) return refuse(Refusal::Unreadable);
  // Only a scene the game records is played: a file naming any other is refused.
  if (std::string why = ReplayPlayer::refusal(file->header, engine.scenes(), shelf->hooks); !why.empty()) {
    error = std::move(why);
    return refuse(Refusal::NotRecorded);
  }
  if (refusal) *refusal = Refusal::None;
  auto watch = std::make_shared<ReplayWatch>(engine, *shelf, std::move(returnScene));
  watch->scene_ = file->header.sceneName;
  watch->resumeTick_ = std::max<std::int64_t>(0, fromSecond) * replay::kTicksPerSecond;
  // What the player has now is put aside until the watch ends.
  if (shelf->hooks.state) watch->ownState_ = shelf->hooks.state(engine);
  const std::string scene = file->header.sceneName;
  auto store = ReplayPlayer::settingsFor(file->header, engine.settings(), shelf->hooks);
  // A replay shows no advert of its own (an old file's too): its timing is the watcher's, not
  // the recording's.
  store->setString(HouseAds::kAdsKey, "off");
  watch->ownStore_ = engine.replaceSettings(std::move(store));
  if (auto* recorder = engine.findSystem<ReplayRecorder>()) recorder->setEnabled(false);
  watch->player_ = std::make_shared<ReplayPlayer>(engine, shelf->hooks, std::move(*file), path);
  watch->player_->setQuitWhenDone(false);
  engine.addSystem(watch->player_);
  engine.addSystem(watch);
  watch->player_->prepare();
  engine.scenes().loadScene(scene);
  return true;
}

ReplayWatch::ReplayWatch(Engine& engine, ReplayShelf shelf, std::string returnScene)
    : engine_(engine), shelf_(std::move(shelf)), returnScene_(std::move(returnScene)) {}

ReplayWatch::~ReplayWatch() = default;

bool ReplayWatch::pressed(const std::string& name) const {
  const Input& in = engine_.input();
  // While the file plays, what the game reads is the file's own presses; the watcher's are
  // the ones the filter kept from it. Once it has stopped, the devices are the game's again.
  // (A file that ends behind a card leaves the game's input blocked until the watch ends.)
  return player_->outcome() == ReplayPlayer::Outcome::Playing ? in.watcherKeyDown(name)
                                                              : in.getKeyDownWhileBlocked(name);
}

void ReplayWatch::toggleHold() {
  engine_.setHeld(!engine_.held());
}

void ReplayWatch::setSpeed(int ticksPerTick) {
  speed_ = ticksPerTick;
  seeking_ = false;
  if (!standing_) engine_.setWatchSpeed(speed_);
}

void ReplayWatch::nextMark() {
  if (!shelf_.hooks.marks) return;
  seeking_ = true;
  marksAtSeek_ = shelf_.hooks.marks(engine_);
  engine_.setHeld(false);
  if (!standing_) engine_.setWatchSpeed(kSeekSpeed);
  engine_.events().emit("replay_seek", {{"what", "start"}, {"tick", player_->tick()}});
}

bool ReplayWatch::pressed(WatchAction action) const {
  for (const WatchKey& k : shelf_.hooks.watchKeys) {
    if (k.action == action && pressed(k.input)) return true;
  }
  return false;
}

void ReplayWatch::act(WatchAction action) {
  switch (action) {
    case WatchAction::Hold:
      toggleHold();
      break;
    case WatchAction::Speed1:
      setSpeed(1);
      break;
    case WatchAction::Speed2:
      setSpeed(2);
      break;
    case WatchAction::Speed4:
      setSpeed(4);
      break;
    case WatchAction::NextSpeed:
      setSpeed(speed_ >= 4 ? 1 : speed_ * 2);
      break;
    case WatchAction::NextMark:
      nextMark();
      break;
    case WatchAction::Leave:
      leave();
      break;
    case WatchAction::Back:
      back();
      break;
    case WatchAction::Forward:
      forward();
      break;
  }
}

WatchStatus ReplayWatch::status() const {
  WatchStatus s;
  s.speed = speed_;
  s.length = player_->replay().lastTick / replay::kTicksPerSecond;
  using Doing = WatchStatus::Doing;
  using Outcome = ReplayPlayer::Outcome;
  const Outcome o = player_->outcome();
  if (o != Outcome::Playing) {
    s.doing = Doing::Ended;
    s.end = o == Outcome::Diverged    ? WatchStatus::End::Diverged
            : o == Outcome::Cut       ? WatchStatus::End::Cut
            : o == Outcome::Unchecked ? WatchStatus::End::Unchecked
                                      : WatchStatus::End::Whole;
    s.second = player_->stoppedSecond();
    s.at = s.second;
  } else {
    // A jump asked for shows where it lands at once (a held watch draws before it is made).
    s.at = (jumpTarget_ >= 0 ? jumpTarget_ : player_->tick()) / replay::kTicksPerSecond;
    s.doing = engine_.held() ? Doing::Held : standing_ ? Doing::Standing : seeking_ ? Doing::Seeking : Doing::Playing;
  }
  return s;
}

void ReplayWatch::leave() {
  leaving_ = true;
}

void ReplayWatch::sceneLoaded(Scene& scene) {
  if (!released_ && shelf_.hooks.dressWatch) shelf_.hooks.dressWatch(scene);
}

void ReplayWatch::sceneBuilding(int, const std::string& name) {
  // From the recorded scene's build on, the match's own way out waits: the watch ends it.
  if (name == scene_) released_ = false;
}

void ReplayWatch::beginFrame(float realDt) {
  // The ticks a jump plays unseen: the watcher's presses wait for the next one seen.
  if (leaving_ || jumping_) return;
  if (player_->outcome() != ReplayPlayer::Outcome::Playing) {
    // The end, a cut or a difference: the line stays up a moment over the last picture.
    if (endShownFor_ < 0.0) {
      endShownFor_ = 0.0;
      engine_.setHeld(true);
    }
    endShownFor_ += realDt > 0.0f ? realDt : 1.0 / 60.0;
    if (endShownFor_ >= kEndShown || pressed(WatchAction::Leave)) leaving_ = true;
    return;
  }
  // In the order the table is in: one press, one action.
  for (const WatchKey& k : shelf_.hooks.watchKeys) {
    if (pressed(k.input)) act(k.action);
  }
  if (seeking_ && shelf_.hooks.marks && shelf_.hooks.marks(engine_) != marksAtSeek_) {
    // There: back to the speed it was watched at.
    seeking_ = false;
    if (!standing_) engine_.setWatchSpeed(speed_);
    engine_.events().emit("replay_seek", {{"what", "mark"}, {"tick", player_->tick()}});
  }
  // Paused (no game time runs) or behind a card (the game reads nothing): run past it.
  const bool standing = engine_.time().timeScale() == 0.0f || engine_.input().blocked();
  if (standing != standing_) {
    standing_ = standing;
    engine_.setWatchSpeed(standing_ ? kStandingSpeed : seeking_ ? kSeekSpeed : speed_);
    if (standing_) engine_.events().emit("replay_skip", {{"tick", player_->tick()}});
  }
}

void ReplayWatch::overlayGui(Scene&) {
  Gui& gui = Gui::of(engine_);
  if (!gui.active()) return;
  const Screen& screen = Screen::of(engine_);
  const float w = static_cast<float>(screen.width());
  const float h = static_cast<float>(screen.height());
  const float scale = Canvas::scaleFactor(screen.width(), screen.height());
  GuiStyle style;
  style.backgroundColor = kStrip;
  style.textColor = kStripText;
  style.fontSize = static_cast<int>(std::lround(24.0f * scale));
  style.alignment = TextAnchor::MiddleCenter;
  const WatchStatus now = status();
  const std::string text = shelf_.hooks.watchLine ? shelf_.hooks.watchLine(engine_, now) : std::string();
  if (text.empty()) return;
  // Along the bottom edge, under the watcher's buttons, clear of the HUD; the end's line above
  // the buttons, wrapped inside the edges (two lines when it says why it stopped).
  float lines = 1.0f;
  float bottom = 8.0f;
  if (now.doing == WatchStatus::Doing::Ended) {
    style.wordWrap = true;
    lines = now.end == WatchStatus::End::Whole ? 1.0f : 2.0f;
    bottom = 96.0f;
  }
  const vec4 tint = gui.color;
  gui.color = vec4(1.0f);
  const float height = (8.0f + 36.0f * lines) * scale;
  const float top = h - bottom * scale - height;
  const float margin = 24.0f * scale;
  gui.label({0.0f, top, w, height}, "", style);
  GuiStyle words = style;
  words.backgroundColor = vec4(0.0f);
  gui.label({margin, top, w - 2.0f * margin, height}, text, words);
  gui.color = tint;
}

void ReplayWatch::endFrame() {
  if (leaving_) {
    finish();
    return;
  }
  keepPoint();
  if (resumeTick_ > 0 && !points_.empty()) {
    jumpTo(resumeTick_);
    resumeTick_ = 0;
  }
}

void ReplayWatch::keepPoint() {
  if (pointsBroken_ || released_ || player_->outcome() != ReplayPlayer::Outcome::Playing) return;
  if (engine_.scenes().currentName() != scene_) return;
  const std::int64_t tick = player_->tick();
  const std::int64_t next = points_.empty() ? 1 : (points_.back()->fed.tick / kPointTicks + 1) * kPointTicks;
  if (tick != next) return;
  auto point = std::make_unique<Point>();
  std::string why;
  if (!point->scene.save(engine_, tick, why)) {
    // Nothing to go back to: the watch plays on without jumps.
    pointsBroken_ = true;
    points_.clear();
    engine_.log().debug("replay watch: no jumps in this replay: " + why);
    return;
  }
  player_->keep(point->fed);
  points_.push_back(std::move(point));
}

void ReplayWatch::jumpTo(std::int64_t tick) {
  if (points_.empty() || player_->outcome() != ReplayPlayer::Outcome::Playing) return;
  // The first tick kept, and the one before the last, so the file's end is played as ever.
  const std::int64_t last = std::max<std::int64_t>(1, player_->replay().lastTick - 1);
  jumpTarget_ = std::clamp<std::int64_t>(tick, 1, last);
  engine_.betweenTicks([this] { runJump(); });
}

void ReplayWatch::back() {
  jumpTo((jumpTarget_ >= 0 ? jumpTarget_ : player_->tick()) - kJumpSeconds * replay::kTicksPerSecond);
}

void ReplayWatch::forward() {
  jumpTo((jumpTarget_ >= 0 ? jumpTarget_ : player_->tick()) + kJumpSeconds * replay::kTicksPerSecond);
}

void ReplayWatch::runJump() {
  const std::int64_t target = jumpTarget_;
  jumpTarget_ = -1;
  const std::int64_t from = player_->tick();
  if (target < 0 || points_.empty() || player_->outcome() != ReplayPlayer::Outcome::Playing) return;
  // The latest point at or before the target; playing on from here when that is nearer.
  const Point* base = nullptr;
  for (const auto& p : points_) {
    if (p->fed.tick <= target) base = p.get();
  }
  if (base && from <= target && from >= base->fed.tick) base = nullptr;
  if (!base && from > target) return;
  Scene& scene = engine_.scene();
  AudioLevels& audio = AudioLevels::of(engine_);
  audio.silenced = true;
  // What sounds now belongs to the moment being left.
  for (AudioSource* a : scene.findObjectsOfType<AudioSource>(true)) a->hush();
  const bool held = engine_.held();
  engine_.setHeld(false);
  EventLog& events = engine_.events();
  const bool holding = events.holding();
  events.setHolding(true);
  const std::size_t kept = events.heldCount();
  if (base) {
    base->scene.restore(engine_, Snapshot::Outside::Kept);
    player_->putBack(base->fed);
  }
  jumping_ = true;
  while (player_->tick() < target && player_->outcome() == ReplayPlayer::Outcome::Playing && !engine_.quitRequested()) {
    // Only the last tick's lines can still matter (the playback's end, should it come here).
    events.dropHeld(kept);
    engine_.catchUpTick();
  }
  jumping_ = false;
  if (player_->outcome() == ReplayPlayer::Outcome::Playing) events.dropHeld(kept);
  if (!holding) events.setHolding(false);
  audio.silenced = false;
  for (AudioSource* a : scene.findObjectsOfType<AudioSource>(true)) a->settle();
  engine_.setHeld(held);
  // Running on to the next goal ends with a jump: the goals counted are now another number.
  if (seeking_) setSpeed(speed_);
  standing_ = false;
  engine_.setWatchSpeed(speed_);
  engine_.events().emit("replay_seek", {{"what", target < from ? "back" : "on"},
                                        {"from", from / replay::kTicksPerSecond},
                                        {"to", player_->tick() / replay::kTicksPerSecond},
                                        {"tick", player_->tick()}});
}

void ReplayWatch::finish() {
  leaving_ = false;
  engine_.betweenTicks({});
  jumpTarget_ = -1;
  released_ = true;
  engine_.setHeld(false);
  engine_.setWatchSpeed(1);
  // Nothing the file held stays held, nothing it blocked stays blocked (left mid-match, the
  // player has not let go of them yet).
  engine_.input().setSourceFilter(~0u);
  engine_.input().clearSource(Input::Replay);
  engine_.input().setBlocked(false);
  LiveBindings::of(engine_).setFrozen(false);
  engine_.removeSystem(player_.get());
  if (ownStore_) engine_.replaceSettings(std::move(ownStore_));
  // Where it was left, to go on from next time; played to its end (or to where it stopped),
  // next time starts from the beginning.
  const bool ended = player_->outcome() != ReplayPlayer::Outcome::Playing;
  ReplayResume::note(engine_.settings(), player_->file(), ended ? 0 : player_->tick() / replay::kTicksPerSecond);
  points_.clear();
  if (shelf_.hooks.restoreState) shelf_.hooks.restoreState(engine_, ownState_);
  if (auto* recorder = engine_.findSystem<ReplayRecorder>()) recorder->setEnabled(true);
  engine_.scenes().loadScene(returnScene_);
  engine_.removeSystem(this);
}

}  // namespace pa
