#include "players/AutoPlay.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "match/Ball.h"
#include "match/Goal.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace pa {

namespace {
constexpr float kTapSeconds = 0.05f;   // a pass press is a short tap
constexpr float kPassCooldown = 1.5f;  // seconds between two passes or tackles
constexpr float kShotWindUp = 1.0f;    // seconds after a release before the next charge
constexpr float kTackleCone = 35.0f;   // degrees off its heading a carrier can be tackled
constexpr float kDodgeRange = 4.0f;    // an opponent this close ahead is run around
constexpr float kDodgeAngle = 40.0f;

vec3 flat(const vec3& v) {
  return {v.x, 0.0f, v.z};
}

// Turns a world direction by `degrees` about the vertical (positive: to the right).
vec3 turned(const vec3& d, float degrees) {
  return eulerToQuat({0.0f, degrees, 0.0f}) * d;
}

GameObject* nearestTo(const std::vector<GameObject*>& team, const vec3& at) {
  GameObject* best = nullptr;
  float bestDistance = 1e9f;
  for (GameObject* o : team) {
    const float d = glm::length(flat(o->transform().position() - at));
    if (d < bestDistance) {
      bestDistance = d;
      best = o;
    }
  }
  return best;
}
}  // namespace

AutoPlay::AutoPlay(Engine& engine, std::uint64_t seed, const std::string& record)
    : engine_(engine), random_(seed ^ 0x5eedb07ull) {
  if (!record.empty() && record_.open(record)) {
    record_.write("# the autoplay bot's presses, seed " + std::to_string(seed) + "\n");
  }
  seats_[0] = {false,
               "joystick button 5",
               "joystick button 6",
               "joystick button 4",
               "joystick button 3",
               "joystick button 11",
               "joystick button 10"};
  seats_[1] = {true,
               "joystick button 7",
               "joystick button 0",
               "joystick button 2",
               "joystick button 1",
               "joystick button 9",
               "joystick button 8"};
}

AutoPlay::~AutoPlay() = default;

bool AutoPlay::finishRecord(std::string& error) {
  if (record_.finish()) return true;
  error = record_.error();
  return false;
}

namespace {

// What a newcomer does: run at the goal and hold shoot until the bar is full.
AutoPlay::Style beginner() {
  AutoPlay::Style s;
  s.shootRange = 14.0f;
  s.aimCone = 30.0f;
  s.chargeMin = 1.6f;
  s.chargeMax = 2.0f;
  s.tackleReach = 0.0f;
  s.passWhenPressed = 0.0f;
  s.reactionSeconds = 0.3f;
  s.dodges = false;
  return s;
}

// A first-time player, plainer than the beginner: sees late, runs at the ball itself, and
// shoots with a short charge as soon as the goal looks near.
AutoPlay::Style newcomer() {
  AutoPlay::Style s = beginner();
  s.shootRange = 25.0f;
  s.aimCone = 35.0f;
  s.chargeMin = 0.15f;
  s.chargeMax = 0.45f;
  s.reactionSeconds = 0.8f;
  s.lead = 0.0f;
  return s;
}

constexpr AutoPlay::NamedStyle kStyles[] = {
    {"bot", "the usual autoplay bot", [] { return AutoPlay::Style{}; }},
    {"beginner", "runs at the goal and shoots with the bar held full, never passes, tackles or dodges", beginner},
    {"newcomer",
     "slower and plainer: looks again every 0.8 s, runs at where the ball is, not where it goes, and taps shoot "
     "from up to 25 units out",
     newcomer},
    {"idle", "touches nothing",
     [] {
       AutoPlay::Style s;
       s.idle = true;
       return s;
     }},
};

}  // namespace

std::span<const AutoPlay::NamedStyle> AutoPlay::styles() {
  return kStyles;
}

bool AutoPlay::styleNamed(const std::string& name, Style& out) {
  for (const NamedStyle& s : kStyles) {
    if (name == s.name) {
      out = s.make();
      return true;
    }
  }
  return false;
}

std::string AutoPlay::styleChoices() {
  std::string list;
  const std::size_t n = std::size(kStyles);
  for (std::size_t i = 0; i < n; ++i) list += (i == 0 ? "" : i + 1 == n ? " or " : ", ") + std::string(kStyles[i].name);
  return list;
}

void AutoPlay::press(const char* name, bool down) {
  engine_.input().setButton(name, down, Input::Bot);
  auto it = held_.find(name);
  if (it == held_.end()) {
    if (!down) return;  // never pressed: nothing changes
    it = held_.emplace(name, false).first;
  }
  if (it->second == down) return;
  it->second = down;
  // Nine decimals: the replay's clock reaches the same frame, never the one before.
  if (record_.isOpen()) {
    char line[160];
    std::snprintf(line, sizeof line, "%.9f %s %s\n", engine_.time().unscaledTime(), down ? "down" : "up", name);
    record_.write(line);
  }
}

const AutoPlay::View& AutoPlay::view() {
  if (view_.found) return view_;
  Scene& scene = engine_.scene();
  View& v = view_;
  v.found = true;
  v.ball = scene.findObjectOfType<Ball>();
  v.home = scene.findGameObjectsWithTag("PlayerTeam1");
  v.visiting = scene.findGameObjectsWithTag("OponentTeam");
  v.ring[0] = scene.findWithTag("PlayerSelected");
  v.ring[1] = scene.findWithTag("PlayerSelected2");
  v.goal[0] = {0.0f, 0.0f, 30.0f};
  v.goal[1] = {0.0f, 0.0f, -30.0f};
  for (const Goal* g : scene.findObjectsOfType<Goal>()) {
    if (!g->goalKeeper) continue;
    if (g->goalKeeper->compareTag("GoalKeeper_Opponent")) v.goal[0] = flat(g->transform().position());
    if (g->goalKeeper->compareTag("GoalKeeper")) v.goal[1] = flat(g->transform().position());
  }
  v.camera = Camera::main(scene);
  for (const auto& o : scene.objects()) {
    if (o->name() == "TwoPlayersMode") v.twoPlayersMarker = o.get();
  }
  return v;
}

void AutoPlay::steer(const Seat& seat, const vec3& direction) {
  // The stick as a person pushes it: one of eight directions on the screen.
  const Camera* cam = view().camera;
  const vec3 right = safeNormalize(flat(cam ? cam->transform().right() : kRight), kRight);
  const vec3 up = safeNormalize(flat(cam ? cam->transform().forward() : kForward), kForward);
  const vec3 d = flat(direction);
  int h = 0;
  int v = 0;
  if (glm::length(d) > 0.3f) {
    const float a = std::atan2(glm::dot(d, right), glm::dot(d, up));
    const int octant = static_cast<int>(std::lround(a / (3.14159265f / 4.0f)));
    static constexpr int kH[] = {0, 1, 1, 1, 0, -1, -1, -1};
    static constexpr int kV[] = {1, 1, 0, -1, -1, -1, 0, 1};
    const int i = ((octant % 8) + 8) % 8;
    h = kH[i];
    v = kV[i];
  }
  press(seat.right, h > 0);
  press(seat.left, h < 0);
  press(seat.up, v > 0);
  press(seat.down, v < 0);
}

void AutoPlay::beginFrame(float realDt) {
  if (onlySeat_ == 0 || onlySeat_ == 1) {
    play(seats_[onlySeat_], realDt);
    return;
  }
  play(seats_[0], realDt);
  // The second seat plays only while two people play; otherwise its names stay free.
  const GameObject* marker = view().twoPlayersMarker;
  if (marker && !marker->isDestroyed() && marker->activeInHierarchy()) play(seats_[1], realDt);
}

void AutoPlay::play(Seat& seat, float dt) {
  if (style.idle) return;
  const View& v = view();
  Ball* ball = v.ball;
  // A scene with a ball but no team to steer (the shoot-out, the keeper practice) is not its game.
  if (!ball || v.home.empty()) return;
  seat.cooldown -= dt;
  if (seat.tapLeft > 0.0f) {
    seat.tapLeft -= dt;
    if (seat.tapLeft <= 0.0f) press(seat.pass, false);
  }
  const char* mine = seat.second ? "OponentTeam" : "PlayerTeam1";
  const char* theirs = seat.second ? "PlayerTeam1" : "OponentTeam";
  const GameObject* ring = v.ring[seat.second ? 1 : 0];
  const std::vector<GameObject*>& team = seat.second ? v.visiting : v.home;
  const std::vector<GameObject*>& rivals = seat.second ? v.home : v.visiting;
  GameObject* me = ring ? nearestTo(team, ring->transform().position()) : nullptr;
  if (!me) return;
  const vec3 pos = me->transform().position();
  const vec3 fwd = flat(me->transform().forward());
  const vec3 goal = v.goal[seat.second ? 1 : 0];
  GameObject* holder = ball->owner;
  const bool mineHasIt = holder == me;

  // A charge runs to its chosen length, then the release shoots.
  if (seat.charging >= 0.0f) {
    seat.charging += dt;
    if (seat.charging >= seat.chargeTarget || !mineHasIt) {
      press(seat.shoot, false);
      seat.charging = -1.0f;
      seat.cooldown = kShotWindUp;  // a new press during the kick would empty the bar
    }
    steer(seat, goal - pos);
    return;
  }
  seat.think -= dt;
  if (seat.think > 0.0f) return;
  seat.think = style.reactionSeconds;

  if (mineHasIt) {
    const vec3 toGoal = goal - pos;
    if (glm::length(toGoal) < style.shootRange && angle(fwd, toGoal) < style.aimCone && seat.cooldown <= 0.0f) {
      press(seat.shoot, true);
      seat.charging = 0.0f;
      seat.chargeTarget = random_.range(style.chargeMin, style.chargeMax);
      steer(seat, toGoal);
      return;
    }
    // Pressed by an opponent in front: pass to a team-mate ahead, or run around the opponent.
    GameObject* rival = nearestTo(rivals, pos);
    const vec3 toRival = rival ? flat(rival->transform().position() - pos) : vec3(1e9f);
    const bool pressed = rival && glm::length(toRival) < style.passWhenPressed && angle(fwd, toRival) < 60.0f;
    bool mateAhead = false;
    for (const GameObject* m : team) {
      if (m != me && me->transform().inverseTransformPoint(m->transform().position()).z > 2.0f) mateAhead = true;
    }
    if (pressed && mateAhead && seat.cooldown <= 0.0f) {
      press(seat.pass, true);
      seat.tapLeft = kTapSeconds;
      seat.cooldown = kPassCooldown;
    }
    vec3 way = toGoal;
    if (style.dodges && rival && glm::length(toRival) < kDodgeRange && angle(toGoal, toRival) < 30.0f) {
      const bool rivalOnLeft = glm::cross(toGoal, toRival).y < 0.0f;
      way = turned(toGoal, rivalOnLeft ? kDodgeAngle : -kDodgeAngle);
    }
    steer(seat, way);
    return;
  }
  if (holder && (holder->compareTag(mine) || holder->compareTag(seat.second ? "GoalKeeper_Opponent" : "GoalKeeper"))) {
    steer(seat, goal - pos);  // a team-mate has it: move up in support
    return;
  }
  // Loose, or theirs: go and get it, meeting a moving ball where it will be.
  const auto* body = ball->getComponent<Rigidbody>();
  const vec3 ballAt = ball->transform().position() + (body && !holder ? body->velocity() * style.lead : vec3(0.0f));
  steer(seat, ballAt - pos);
  if (holder && holder->compareTag(theirs) && seat.cooldown <= 0.0f) {
    const vec3 toHolder = flat(holder->transform().position() - pos);
    if (glm::length(toHolder) < style.tackleReach && angle(fwd, toHolder) < kTackleCone) {
      press(seat.pass, true);
      seat.tapLeft = kTapSeconds;
      seat.cooldown = kPassCooldown;
    }
  }
}

}  // namespace pa
