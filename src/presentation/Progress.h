#pragma once
// A plain bar drawn in the immediate-mode GUI pass that fills over the first 20 s of the game
// and then stays full: the empty picture with the full one shown over the filled share.
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace pa {

struct Texture;

class Progress : public Component {
 public:
  static constexpr float kFillPerSecond = 0.05f;

  float barDisplay = 0.0f;
  vec2 pos{20.0f, 40.0f};
  vec2 size{60.0f, 20.0f};
  std::shared_ptr<Texture> emptyTex;
  std::shared_ptr<Texture> fullTex;

  void update() override;
  void onGUI() override;
};

}  // namespace pa
