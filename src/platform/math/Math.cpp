#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>

namespace pa {

quat eulerToQuat(const vec3& d) {
  // A turn about the vertical alone, the usual case, needs no other factor.
  if (d.x == 0.0f && d.z == 0.0f) return glm::angleAxis(glm::radians(d.y), kUp);
  const quat qy = glm::angleAxis(glm::radians(d.y), kUp);
  const quat qx = glm::angleAxis(glm::radians(d.x), kRight);
  const quat qz = glm::angleAxis(glm::radians(d.z), kForward);
  return qy * qx * qz;
}

float wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

vec3 quatToEuler(const quat& q) {
  // glm matrices are column-major: m[col][row]. For R = Ry Rx Rz:
  // R(1,2) = -sin x, R(0,2) = sin y cos x, R(2,2) = cos y cos x, R(1,0) = cos x sin z, R(1,1) = cos x cos z.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&](int row, int col) { return m[col][row]; };
  const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y = 0.0f;
  float z = 0.0f;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Gimbal lock: fold the roll into the yaw.
    y = std::atan2(-at(2, 0), at(0, 0));
  }
  return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

float angle(const vec3& a, const vec3& b) {
  const float la = glm::length(a);
  const float lb = glm::length(b);
  if (la < 1e-15f || lb < 1e-15f) return 0.0f;
  const float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
  return glm::degrees(std::acos(c));
}

quat lookRotation(const vec3& forward, const vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return quat(1, 0, 0, 0);
  const vec3 f = forward / len;
  vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Looking straight along `up`: any right axis perpendicular to f will do.
    r = glm::cross(std::abs(f.x) < 0.9f ? kRight : kForward, f);
    r = glm::cross(f, r);
  }
  r = glm::normalize(r);
  const vec3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

vec3 safeNormalize(const vec3& v, const vec3& fallback) {
  const float len = glm::length(v);
  if (!(len > 1e-6f) || !std::isfinite(len)) return fallback;
  return v / len;
}

float moveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

vec3 moveTowards(const vec3& current, const vec3& target, float maxDelta) {
  const vec3 d = target - current;
  const float dist = glm::length(d);
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}

}  // namespace pa
