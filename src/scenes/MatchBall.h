#pragma once
// The match ball's make (collider, body and looks) and the physics layers that the ball, the pitch
// and the keepers' dive triggers live on. The match and the keeper practice rig both build from
// here, so a keeper meets in practice the ball and the layers it meets in a match.
#include "platform/core/Scene.h"
#include "platform/math/Math.h"
#include "scenes/Stadium.h"

namespace pa {

// The ball. The throw of a keeper adds the force d x 500 for one 0.02 s step, a change of
// velocity of 10 d / m for a throw vector d of 10 to 25 units: a mass of 6 sends it at 17 to
// 40 units per second, a firm throw along the ground. The tackle's impulse (25 forward, 20 up)
// then pokes the ball on at about 4 units per second and lifts it 3.3: a loose ball that the
// tackler can run onto. The pass pull (distance x 2.5) bends a pass by about 4 units/s2 at 10
// units. Radius 0.25 against players 1.8 tall reads well from the stand camera. A little drag
// slows a rolling ball over a few seconds so passes die before the boards.
inline constexpr float kBallRadius = 0.25f;
inline constexpr float kBallMass = 6.0f;
inline constexpr float kBallDrag = 0.35f;
inline constexpr float kBallAngularDrag = 0.6f;
// Bounciness multiplies with the surface hit (boards 0.9, posts 1, nets 0.05).
inline constexpr float kBallBounce = 0.7f;

// Layers: figures, boards, goals and triggers stay on "Default" (the layer a player's probe
// ahead looks on); the pitch and the ball have their own, so figures and the pitch never pair.
inline constexpr const char* kFigureLayer = "Default";
inline constexpr const char* kPitchLayer = "Pitch";
inline constexpr const char* kBallLayer = "Ball";
// The ball-return volumes close behind the boards answer to the ball alone: a keeper's dive
// trigger, which swings behind the goal line when the keeper turns, must not send it away.
inline constexpr const char* kBallReturnLayer = "Ball Return";
// The keepers' dive triggers look for the ball alone. On the figures' layer the box in front of
// a keeper who turns toward its goal reached into the ball-return ring, which answers to any
// shape, and sent the ball from the goalmouth to the centre many times a match.
inline constexpr const char* kKeeperDiveLayer = "Keeper Dive";

// The object "Ball" (tag "Ball", the ball's layer) at `spot`, with its collider, body, mesh and
// blob shadow; the caller adds the Ball component and whatever else its scene needs.
GameObject& buildBallBody(Scene& scene, const vec3& spot);

// Puts the stadium's ground on the pitch layer, which the figures' layer does not pair with.
void separatePitchFromFigures(Scene& scene, const StadiumObjects& stadium);

// Switches the keepers' dive layer off against everything but the ball.
void separateKeeperDive(Scene& scene);

}  // namespace pa
