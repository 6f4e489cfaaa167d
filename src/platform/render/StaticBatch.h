#pragma once
// Scenery that never moves drawn as one mesh per material: the renderers handed in are baked
// in world space into a new object's mesh for each material they share, and switched off
// (their objects, colliders included, stay as they are). Blended materials stay apart, as
// they are drawn back to front one by one. The merged meshes are made smallest piece first.
#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace pa {

class MeshRenderer;

// Returns the objects made, one per opaque material.
std::vector<GameObject*> combineStatic(Scene& scene, const std::vector<MeshRenderer*>& renderers,
                                       const std::string& name);

}  // namespace pa
