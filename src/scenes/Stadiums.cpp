#include "scenes/Stadiums.h"

#include <algorithm>

#include "scenes/FrontKit.h"
#include "scenes/MatchScene.h"

namespace pa {

namespace {

StadiumDescription make(const char* name, vec4 grass, vec4 stripes, PitchPattern pattern, int bands, vec4 boards,
                        vec4 sky, vec3 sun, vec4 sunColor, float intensity, vec4 ambient) {
  StadiumDescription d{name, {}};
  d.look.grass = grass;
  d.look.stripes = stripes;
  d.look.pattern = pattern;
  d.look.bands = bands;
  d.look.boards = boards;
  d.look.sky = sky;
  d.look.sunAngles = sun;
  d.look.sunColor = sunColor;
  d.look.sunIntensity = intensity;
  d.look.ambient = ambient;
  return d;
}

// Told apart at a glance: an afternoon with narrow stripes across; a sunset with a low orange
// sun over checks; a floodlit night with stripes along the pitch; a winter night under white
// lights with wide bands and white boards; a desert dome at night, sandy, with a fine check.
const std::array<StadiumDescription, kStadiumCount> kStadiums{{
    make("GREEN PARK", {0.20f, 0.55f, 0.22f, 1}, {0.16f, 0.47f, 0.18f, 1}, PitchPattern::StripesAcross, 12,
         {0.10f, 0.22f, 0.55f, 1}, {0.38f, 0.56f, 0.80f, 1}, {50, -30, 0}, {1.0f, 0.96f, 0.88f, 1}, 1.0f,
         {0.45f, 0.46f, 0.50f, 1}),
    make("SUNSET BOWL", {0.30f, 0.52f, 0.18f, 1}, {0.25f, 0.44f, 0.14f, 1}, PitchPattern::Checks, 6,
         {0.70f, 0.15f, 0.10f, 1}, {0.95f, 0.55f, 0.35f, 1}, {28, 60, 0}, {1.0f, 0.66f, 0.40f, 1}, 1.3f,
         {0.52f, 0.42f, 0.42f, 1}),
    make("HARBOUR NIGHTS", {0.12f, 0.40f, 0.20f, 1}, {0.09f, 0.33f, 0.16f, 1}, PitchPattern::StripesAlong, 8,
         {0.05f, 0.55f, 0.35f, 1}, {0.03f, 0.05f, 0.14f, 1}, {75, 10, 0}, {0.80f, 0.88f, 1.0f, 1}, 1.15f,
         {0.20f, 0.22f, 0.32f, 1}),
    make("FROST ARENA", {0.30f, 0.50f, 0.36f, 1}, {0.42f, 0.60f, 0.48f, 1}, PitchPattern::StripesAcross, 4,
         {0.85f, 0.88f, 0.95f, 1}, {0.10f, 0.12f, 0.20f, 1}, {65, -120, 0}, {0.92f, 0.96f, 1.0f, 1}, 0.95f,
         {0.50f, 0.54f, 0.62f, 1}),
    make("DESERT DOME", {0.46f, 0.48f, 0.26f, 1}, {0.52f, 0.50f, 0.30f, 1}, PitchPattern::Checks, 10,
         {0.50f, 0.20f, 0.60f, 1}, {0.16f, 0.06f, 0.22f, 1}, {80, -10, 0}, {1.0f, 0.92f, 0.80f, 1}, 1.1f,
         {0.45f, 0.40f, 0.40f, 1}),
}};

}  // namespace

const StadiumDescription& stadiumDescription(int stadium) {
  return kStadiums[static_cast<std::size_t>(std::clamp(stadium, 1, kStadiumCount) - 1)];
}

void buildStadiumScene(Scene& scene, int stadium) {
  buildMatchScene(scene, false, stadiumDescription(stadium).look);
  addQuitPrompt(scene, canvasRoot(scene, "Quit Canvas", 10), true);
}

}  // namespace pa
