#pragma once
// The kit carousel: a figure that changes into the next team's kit every five seconds. A
// second figure, one unit behind, glides forward wearing the next kit and fades in while the
// front one fades out; then the front figure wears the new kit, fades back in and the second
// figure vanishes behind it again.
#include <array>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace pa {

class MenuPlayerFadeControl : public Component {
 public:
  static constexpr float periodTimeFade = 5.0f;
  // The cross-fade runs from 3 s to 4 s of the cycle, the front figure's fade-in from 4 s to 5 s.
  static constexpr float kCrossFadeStart = 3.0f;
  static constexpr float kCrossFadeEnd = 4.0f;

  GameObject* backGuy = nullptr;
  float timeToFade = 0.0f;
  std::shared_ptr<Material> matCarne, matTraje;
  std::shared_ptr<Material> matCarneBack, matTrajeBack;
  float alpha = 1.0f;
  const std::array<const char*, 8> teamNames{"Argentina", "EEUU",  "England", "France",
                                             "Germany",   "Italy", "Spain",   "Brazil"};
  int indexTeam = 1;
  bool onlyOneTick = true;

  void start() override;
  void update() override;

  // False when either figure has fewer than two materials: the carousel then does nothing.
  bool ready() const { return ready_; }

 private:
  // Every material of one figure with the colour it keeps under the fade: the kit white, so
  // its picture shows as it is; the skin and the rest their own colours (a white on
  // the skin would bleach a skin that has no picture), and the rest fade along with the kit
  // and the skin so no half figure is left standing.
  struct Look {
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<vec3> colours;
    void set(float alpha) const;
    void shader(const char* name) const;
  };
  std::shared_ptr<Texture> kit(int position);
  bool ready_ = false;
  Look front_, back_;
};

}  // namespace pa
