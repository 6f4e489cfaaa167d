/*
 * Shows one line per person at kick-off with their shirt colour and the screen direction they
 * attack, then hides it after a set time. start hides the lines and plate, the first update fills
 * them through say, and later updates count the time shown. The flag and timer are not reset here,
 * so the lines appear once.
 */
#include "presentation/KickOffSides.h"

#include <cmath>

#include "match/GlobalControl.h"
#include "match/KitColours.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/session/OnlineSession.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "texts/Texts.h"

namespace pa {

namespace {

constexpr float kReadableLight = 0.5f;  // below this a line is lifted toward white
constexpr float kLift = 0.35f;
constexpr float kLineHeight = 44.0f;  // the plate grows by this per line
constexpr float kPlateMargin = 8.0f;

struct NamedColour {
  const char* key;
  vec4 colour;
};
// The names a player gives a shirt; the nearest one (as a person sees colours) names it.
const NamedColour kColourNames[] = {
    {"colour.white", {0.95f, 0.95f, 0.95f, 1.0f}},  {"colour.black", {0.08f, 0.08f, 0.08f, 1.0f}},
    {"colour.grey", {0.50f, 0.50f, 0.52f, 1.0f}},   {"colour.red", {0.85f, 0.12f, 0.12f, 1.0f}},
    {"colour.blue", {0.10f, 0.30f, 0.85f, 1.0f}},   {"colour.navy", {0.06f, 0.10f, 0.35f, 1.0f}},
    {"colour.sky", {0.45f, 0.70f, 0.95f, 1.0f}},    {"colour.yellow", {0.98f, 0.85f, 0.10f, 1.0f}},
    {"colour.green", {0.10f, 0.60f, 0.20f, 1.0f}},  {"colour.orange", {1.00f, 0.50f, 0.05f, 1.0f}},
    {"colour.purple", {0.50f, 0.15f, 0.65f, 1.0f}},
};

}  // namespace

// Keeps dark shirts legible as text. Navy (0.06, 0.10, 0.35) has a light of about 0.11, so it is
// mixed 35% toward white, to about (0.39, 0.42, 0.58). Alpha is forced to 1.
vec4 KickOffSides::lineColour(const vec4& c) {
  const float light = 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
  if (light >= kReadableLight) return {c.x, c.y, c.z, 1.0f};
  return {glm::mix(vec3(c), vec3(1.0f), kLift), 1.0f};
}

std::string KickOffSides::colourName(Engine& engine, const vec4& shirt) {
  const NamedColour* best = &kColourNames[0];
  for (const NamedColour& n : kColourNames) {
    // The strict comparison keeps the earlier entry on a tie.
    if (colourDistance(shirt, n.colour) < colourDistance(shirt, best->colour)) best = &n;
  }
  return text(engine, best->key);
}

// Compares the way from one goal to the other with the camera's axes and names the stronger one; a
// tie goes to left or right.
const char* KickOffSides::screenWay(const Scene& scene, const vec3& from, const vec3& to) {
  const Camera* cam = Camera::main(scene);
  if (!cam) return "right";
  const Transform& t = cam->gameObject().transform();
  const vec3 d = to - from;
  // Across the picture, and up it (away from the camera along the ground).
  const float across = glm::dot(d, t.right());
  vec3 ahead = t.forward();
  // Flattening keeps the camera's tilt out of the comparison. A camera looking straight down has
  // no ahead left, so up counts as 0.
  ahead.y = 0.0f;
  const float up = glm::length(ahead) > 1e-4f ? glm::dot(d, glm::normalize(ahead)) : 0.0f;
  if (std::fabs(across) >= std::fabs(up)) return across < 0.0f ? "left" : "right";
  return up > 0.0f ? "up" : "down";
}

void KickOffSides::start() {
  for (Text* l : lines) {
    if (l) l->gameObject().setActive(false);
  }
  if (plate) plate->setActive(false);
}

void KickOffSides::say() {
  said_ = true;
  Engine& e = engine();
  struct Person {
    int side;  // 0 home, 1 visiting
    const char* who;
  };
  Person people[2];
  int count = 0;
  const OnlineSession* online = e.findSystem<OnlineSession>();
  const GlobalControl* global = GlobalControl::Instance(e);
  // Online, only the local person gets a line, and a guest plays the visiting side.
  if (online && global && global->online) {
    people[count++] = {online->role() == OnlineSession::Role::Guest ? 1 : 0, "kickoff.you"};
  } else if (modeMarker && modeMarker->activeSelf()) {
    people[count++] = {0, "options.person1"};
    people[count++] = {1, "options.person2"};
  } else {
    people[count++] = {0, "kickoff.you"};
  }
  for (int i = 0; i < count; ++i) {
    Text* line = lines[static_cast<std::size_t>(i)];
    if (!line) continue;
    const Person& p = people[i];
    // Each side attacks the goal opposite its own, so the visitors' direction is the reverse of
    // the home side's.
    const vec3 from = p.side == 0 ? homeGoal : visitingGoal;
    const vec3 to = p.side == 0 ? visitingGoal : homeGoal;
    const char* way = screenWay(scene(), from, to);
    const vec4& shirt = shirts[static_cast<std::size_t>(p.side)];
    const std::string who = text(e, p.who);
    // A label that already ends in a space gets no colon.
    line->text = who + (who.back() == ' ' ? "" : ": ") + colourName(e, shirt) + "   " +
                 text(e, std::string("kickoff.attack_") + way);
    line->color = lineColour(shirt);
    line->gameObject().setActive(true);
    e.events().emit("sides", {{"person", i + 1}, {"side", p.side == 0 ? "home" : "visiting"}, {"attack", way}});
  }
  if (plate) {
    // One line makes the plate 52 high, two make it 96.
    if (auto* rt = plate->getComponent<RectTransform>())
      rt->sizeDelta.y = kPlateMargin + kLineHeight * static_cast<float>(count);
    plate->setActive(true);
  }
}

void KickOffSides::update() {
  // The first frame the camera stands where it plays from.
  if (!said_) {
    say();
    // Returning here starts the count on the next frame, so the first frame's time is not taken
    // off the display.
    return;
  }
  if (shownFor_ > kShowSeconds) return;
  shownFor_ += time().deltaTime();
  // Passed only in the frame that crosses the limit; after that the earlier test returns first, so
  // the hiding runs once.
  if (shownFor_ <= kShowSeconds) return;
  for (Text* l : lines) {
    if (l) l->gameObject().setActive(false);
  }
  if (plate) plate->setActive(false);
}

}  // namespace pa
