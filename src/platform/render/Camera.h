#pragma once
// A view into the scene: field of view, clip planes, background and the conversion between
// world points and screen pixels (origin bottom left). The main camera is the first active one
// tagged "MainCamera", or else the first active camera.
#include <cstdint>

#include <glm/mat4x4.hpp>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace pa {

enum class CameraClear : std::int32_t { SolidColor, DepthOnly, Nothing };

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  CameraClear clearFlags = CameraClear::SolidColor;
  float depth = 0.0f;  // cameras draw in increasing depth
  // Where the picture goes on the screen, as fractions from the bottom left: x, y, width,
  // height. The screen conversions below assume the whole screen.
  vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};

  static Camera* main(const Scene& scene);
  // Join and leave the scene's render registry.
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // Screen size in pixels (the engine's screen).
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // Left-handed view and projection (clip z in -1..1).
  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix(float aspect) const;
  glm::mat4 projectionMatrix() const { return projectionMatrix(aspect()); }

  // x, y in pixels from the bottom left of the screen; z is the distance in front of the
  // camera along its forward axis (negative behind it).
  vec3 worldToScreenPoint(const vec3& world) const;
  // The inverse: a pixel position and a distance in front of the camera to a world point.
  vec3 screenToWorldPoint(const vec3& screen) const;
};

}  // namespace pa
