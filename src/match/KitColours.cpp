/*
 * Measures how far apart two colours look by taking each from sRGB through linear light and XYZ to
 * Lab, then taking the straight-line distance.
 */
#include "match/KitColours.h"

#include <algorithm>
#include <cmath>

namespace pa {

namespace {

float linear(float c) {
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The two branches meet at the threshold, where both give 24/116; the straight one avoids the cube
// root's steep slope near black.
float labCurve(float t) {
  return t > 216.0f / 24389.0f ? std::cbrt(t) : (24389.0f / 27.0f * t + 16.0f) / 116.0f;
}

vec3 lab(const vec4& c) {
  const float r = linear(c.x), g = linear(c.y), b = linear(c.z);
  // sRGB to XYZ, each divided by the D65 white's.
  const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
  const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
  const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
  const float fx = labCurve(x), fy = labCurve(y), fz = labCurve(z);
  return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

}  // namespace

float colourDistance(const vec4& a, const vec4& b) {
  return glm::length(lab(a) - lab(b));
}

}  // namespace pa
