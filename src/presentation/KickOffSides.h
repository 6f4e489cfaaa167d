#pragma once
// Says at the kick-off who plays which side and which way it attacks on screen ("YOU: BLUE
// <- ATTACK LEFT"), each line in its side's shirt colour: the one person at the keys, both
// people of a two-player match, or this machine's side of an online one. The lines go after a
// few seconds of play.
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace pa {

class Text;

class KickOffSides : public Component {
 public:
  // Seconds of the match's own time the lines stay: the kick-off and the first run.
  static constexpr float kShowSeconds = 5.0f;

  // One line per person; the second is used in a two-player match.
  std::array<Text*, 2> lines{};
  GameObject* plate = nullptr;       // behind the lines
  GameObject* modeMarker = nullptr;  // active: two people on this machine
  std::array<vec4, 2> shirts{};      // home, visiting
  vec3 homeGoal{0.0f};
  vec3 visitingGoal{0.0f};

  void start() override;
  void update() override;

  // A line's colour: the shirt's, lifted toward white when too dark to read on the dark plate.
  static vec4 lineColour(const vec4& shirt);
  // The shirt colour's name as a player says it, in the store's language.
  static std::string colourName(Engine& engine, const vec4& shirt);
  // Which way `from` to `to` runs on the main camera's picture: "left", "right", "up", "down".
  static const char* screenWay(const Scene& scene, const vec3& from, const vec3& to);

 private:
  void say();
  float shownFor_ = 0.0f;
  bool said_ = false;
};

}  // namespace pa
