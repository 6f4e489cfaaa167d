#pragma once
// Conventions of the world: left-handed, +x right, +y up, +z forward, angles in degrees.
// Euler angles (x, y, z) compose as R = Ry(y) * Rx(x) * Rz(z).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace pa {

using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

inline constexpr vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr vec3 kUp{0.0f, 1.0f, 0.0f};

// Rotation from Euler angles in degrees, in the documented order.
quat eulerToQuat(const vec3& degrees);
// Euler angles in degrees, each in [0, 360).
vec3 quatToEuler(const quat& q);
// Angle between two directions in degrees, 0..180 (0 when either is zero).
float angle(const vec3& a, const vec3& b);
// Rotation turning +z toward `forward` with +y as near `up` as possible.
quat lookRotation(const vec3& forward, const vec3& up = kUp);
// Moves `current` toward `target` by at most `maxDelta`.
float moveTowards(float current, float target, float maxDelta);
vec3 moveTowards(const vec3& current, const vec3& target, float maxDelta);
// Wraps degrees into [0, 360).
float wrap360(float degrees);
// `v` scaled to length 1, or `fallback` when `v` is too short (or not finite) to have a
// direction: two objects on one spot must not send a NaN into a transform or a body.
vec3 safeNormalize(const vec3& v, const vec3& fallback = kForward);

}  // namespace pa
