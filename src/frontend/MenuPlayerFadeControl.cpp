/*
 * Shows the teams' kits in turn by cross-fading two figures. start collects their materials and
 * places the back figure, unseen, behind the front one; update then follows timeToFade. The back
 * figure fades in wearing the next kit and moves forward while the front one fades out, then the
 * front takes the same kit and fades in again, and the period's end resets both for the next team.
 */
#include "frontend/MenuPlayerFadeControl.h"

#include <string>

#include "platform/animation/Skeleton.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/math/Transform.h"
#include "platform/resources/Resources.h"

namespace pa {

namespace {

constexpr const char* kBlended = "Transparent/Diffuse";
constexpr const char* kOpaque = "Mobile/Diffuse";

// The skinned figure among the object's children (or the object itself).
Skeleton* figureBelow(GameObject& obj) {
  if (auto* s = obj.getComponent<Skeleton>()) return s;
  for (GameObject* c : obj.children()) {
    if (Skeleton* s = figureBelow(*c)) return s;
  }
  return nullptr;
}

}  // namespace

void MenuPlayerFadeControl::Look::set(float a) const {
  for (std::size_t i = 0; i < materials.size(); ++i) materials[i]->setColor("_Color", vec4(colours[i], a));
}

void MenuPlayerFadeControl::Look::shader(const char* name) const {
  for (const auto& m : materials) m->shader = name;
}

std::shared_ptr<Texture> MenuPlayerFadeControl::kit(int position) {
  return resources(scene()).texture(std::string("Textures/player_") + teamNames[static_cast<std::size_t>(position)] +
                                    "_texture");
}

void MenuPlayerFadeControl::start() {
  Skeleton* front = figureBelow(gameObject());
  Skeleton* back = backGuy ? figureBelow(*backGuy) : nullptr;
  auto look = [](Skeleton* s, Look& out) {
    if (!s || s->materials.size() < 2) return false;
    for (std::size_t i = 0; i < s->materials.size(); ++i) {
      if (!s->materials[i]) return false;
      out.materials.push_back(s->materials[i]);
      // The first material carries the kit texture, so it is tinted white to leave the kit's
      // colours unchanged; the others keep their own colour.
      out.colours.push_back(i == 0 ? vec3(1.0f) : vec3(s->materials[i]->getColor()));
    }
    return true;
  };
  ready_ = look(front, front_) && look(back, back_);
  if (!ready_) return;
  matTraje = front_.materials[0];
  matCarne = front_.materials[1];
  matTrajeBack = back_.materials[0];
  matCarneBack = back_.materials[1];
  backGuy->transform().setPosition(transform().position() - transform().forward());
  back_.shader(kBlended);
  back_.set(0.0f);
}

void MenuPlayerFadeControl::update() {
  if (!ready_) return;
  const float dt = time().deltaTime();
  timeToFade += dt;
  const float t = timeToFade;
  if (t > kCrossFadeStart && t < kCrossFadeEnd) {
    matTrajeBack->mainTexture = kit(indexTeam);
    front_.shader(kBlended);
    front_.set(alpha);
    // Alpha falls by 1 in a second, while the back figure moves forward by one forward vector, the
    // distance it was placed behind.
    alpha -= dt;
    backGuy->transform().setPosition(backGuy->transform().position() + backGuy->transform().forward() * dt);
    back_.shader(kBlended);
    back_.set(1.0f - alpha);
  }
  if (t > kCrossFadeEnd) {
    // The kit is changed once per period, not every frame; the flag is set again at the period's
    // end.
    if (onlyOneTick) {
      matTraje->mainTexture = kit(indexTeam);
      onlyOneTick = false;
    }
    front_.set(alpha);
    alpha += dt;
  }
  if (t > periodTimeFade) {
    front_.shader(kOpaque);
    alpha = 1.0f;
    front_.set(alpha);
    onlyOneTick = true;
    timeToFade = 0.0f;
    // Wraps to the first team after the last.
    indexTeam = (indexTeam + 1) % static_cast<int>(teamNames.size());
    backGuy->transform().setPosition(transform().position() - transform().forward());
    back_.set(0.0f);
  }
}

}  // namespace pa
