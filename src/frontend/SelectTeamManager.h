#pragma once
// One side's team chooser on the team-selection screen: its arrows step through the eight
// national teams (wrapping at both ends), and each change shows the team's shield, plays a
// burst of sparks, stores the team under the side's settings key ("Local" or "Visit") for the
// match and dyes the preview figure from the team file, in the kit the side will wear: the
// visitors' figure shows their second kit when their shirt is too close to the home one. In a
// friendly match a side steps over the team the other side holds.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "frontend/TeamFile.h"
#include "platform/core/Component.h"

namespace pa {

class Image;
class ParticleSystem;
class Skeleton;
struct Sprite;

class SelectTeamManager : public Component {
 public:
  static constexpr int kTeams = 8;
  static constexpr int kLocalStart = 5;  // "Italy"
  static constexpr int kVisitStart = 6;  // "EEUU"

  ParticleSystem* ps = nullptr;
  Image* escudo = nullptr;
  std::string localOrVisiting_PlayerSetting = "Local";
  const std::array<const char*, kTeams> shieldSprites{"France",    "England", "Spain", "Brazil",
                                                      "Argentina", "Italy",   "EEUU",  "Germany"};
  std::vector<std::shared_ptr<Sprite>> shields;
  int index = kLocalStart;
  SelectTeamManager* otherManager = nullptr;
  Skeleton* meshPlayer = nullptr;
  // Colours of the current team; entries the team file does not give keep their values.
  std::array<vec4, kTeamColours> colorsTeam{};

  void start() override;

  void Up();
  void Down();
  void IndexChanged();
  void SetTeamColors(const std::string& team);

  const char* team() const { return shieldSprites[static_cast<std::size_t>(index)]; }

 private:
  void step(int by);
  bool visiting() const { return localOrVisiting_PlayerSetting == "Visit"; }
  bool started_ = false;
  // Which entries of colorsTeam some team file has given: the others never dye a material.
  std::array<bool, kTeamColours> given_{};
};

}  // namespace pa
