/*
 * Chooses a scene's camera and converts points between world and screen. Both matrices are
 * left-handed, with clip depth from -1 to 1. Screen x and y are pixels with y growing upward, and
 * z is the depth along the camera's forward axis, not the distance to the eye.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/render/Screen.h"
#include "platform/render/internal/RenderRegistry.h"

namespace pa {

// An enabled camera tagged MainCamera wins at once; otherwise the first enabled one is used, or
// null if there is none. The registry's list spares a search of the scene.
Camera* Camera::main(const Scene& scene) {
  Camera* first = nullptr;
  const RenderRegistry* registry = scene.findSystem<RenderRegistry>();
  for (Camera* c : registry ? registry->cameras.items() : scene.findObjectsOfType<Camera>()) {
    if (!c->enabled()) continue;
    if (c->gameObject().compareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

int Camera::pixelWidth() const {
  return Screen::of(engine()).width();
}
int Camera::pixelHeight() const {
  return Screen::of(engine()).height();
}
float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(1, pixelHeight()));
}

glm::mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  const vec3 eye = t.position();
  return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projectionMatrix(float aspectRatio) const {
  const float nearPlane = std::max(1e-4f, nearClipPlane);
  // Keeps far beyond near so the depth range never collapses: near 0.3 with far 0.1 gives a far
  // plane of 0.3003.
  const float farPlane = std::max(nearPlane * 1.001f, farClipPlane);
  return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), aspectRatio, nearPlane, farPlane);
}

vec3 Camera::worldToScreenPoint(const vec3& world) const {
  const float w = static_cast<float>(pixelWidth());
  const float h = static_cast<float>(pixelHeight());
  const glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projectionMatrix(w / h) * view;
  // Behind the camera the projected point mirrors, as the game expects of a plain projection.
  const float cw = clip.w == 0.0f ? 1e-6f : clip.w;
  const vec2 ndc{clip.x / cw, clip.y / cw};
  // Maps -1..1 onto the pixel range: 0.5 on a width of 800 lands at 600.
  return {(ndc.x * 0.5f + 0.5f) * w, (ndc.y * 0.5f + 0.5f) * h, view.z};
}

vec3 Camera::screenToWorldPoint(const vec3& screen) const {
  const float w = static_cast<float>(pixelWidth());
  const float h = static_cast<float>(pixelHeight());
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float nx = screen.x / w * 2.0f - 1.0f;
  const float ny = screen.y / h * 2.0f - 1.0f;
  // At depth z the view reaches tanHalf * z up and that times the aspect sideways. With a 90
  // degree field, 1600x800 pixels, x = 1200 and z = 10, local x is 0.5 * 1 * 2 * 10 = 10.
  const vec3 local{nx * tanHalf * (w / h) * screen.z, ny * tanHalf * screen.z, screen.z};
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

}  // namespace pa
