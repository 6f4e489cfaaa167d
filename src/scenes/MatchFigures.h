#pragma once
// The figures of a match: field players and keepers, dressed in their team's kit on the
// game's rig, standing in kinematic capsules, with their dust, shadow and sounds.
#include "platform/core/Scene.h"
#include "scenes/PitchGeometry.h"

namespace pa {

class GoalKeeper;

struct FigureKit;

// A figure standing in a kinematic capsule on the game's rig, dressed in `kit` (one colour per
// rig material), with the clips of `clipLibrary` ("animations/player"); the menus' figures are
// made with it too. The second form colours only the shirt.
void dressFigure(Scene& scene, GameObject& obj, const FigureKit& kit, const char* clipLibrary);
void dressFigure(Scene& scene, GameObject& obj, const vec4& kit, const char* clipLibrary);
// A field player at its formation spot (mirrored through the centre for the visitors).
GameObject& buildFieldPlayer(Scene& scene, const char* tag, int index, const pitch::Spot& spot, bool visiting,
                             GameObject* modeMarker, GameObject* attackedGoal);
// A keeper dressed as in a match, with its dive trigger (on `diveLayer`), on its spot facing +z
// (or -z for the visiting side); the practice scene builds its keeper with it.
GoalKeeper& buildKeeper(Scene& scene, const char* tag, const vec3& spot, bool visiting, GameObject* centre,
                        const char* diveLayer = "Default");

}  // namespace pa
