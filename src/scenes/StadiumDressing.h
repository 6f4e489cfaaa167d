#pragma once
// What makes a stadium worth looking at, each piece its own builder: terraces with a crowd,
// floodlight towers, the advertising boards' scrolling picture, goal nets that give when hit,
// corner flags, a spinning sponsor's cube and a cloud's shadow drifting over the pitch. Then
// the scenery that never moves is merged into one mesh per material.
#include <memory>
#include <string>

#include "platform/core/Scene.h"
#include "platform/render/Material.h"

namespace pa {

struct StadiumLook;

// Terraces along the far touchline (+x, away from the match camera) and behind both goals.
void buildStands(Scene& scene);
void buildFloodlights(Scene& scene);
// The boards' material for boards `length` long: the sponsors' strip, scrolling sideways.
std::shared_ptr<Material> adBoardMaterial(Scene& scene, const vec4& tint, float length);
// A board that kicks the ball back into play and knocks when struck hard.
void springyBoard(Scene& scene, GameObject& board);
// The net of a goal whose line is at `lineZ`, under the goal's `root`: back, sides and roof,
// soft so a goal stays in, the back one giving when the ball strikes it.
void buildGoalNet(Scene& scene, GameObject& root, const std::string& name, float lineZ);
void buildCornerFlags(Scene& scene);
void buildDecorations(Scene& scene);
// Merges the renderers of the scenery objects made since `firstObject` (index into the scene's
// objects) whose object and parents carry nothing but renderers and colliders.
void mergeStaticScenery(Scene& scene, std::size_t firstObject);

}  // namespace pa
