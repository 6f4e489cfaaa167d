#pragma once
// Procedural meshes for the primitive shapes, at the unit sizes MeshRenderer documents.
// Texture coordinates have v = 0 at the bottom of the picture and grow upwards.
#include "platform/render/MeshRenderer.h"

namespace pa {

MeshData makePrimitiveMesh(PrimitiveType type);

// Orders every triangle so that it faces the way its vertex normals point. Front faces are
// those wound counter-clockwise on screen, which in a left-handed world means the edge cross
// product points against the normal.
void orientWinding(MeshData& mesh);

}  // namespace pa
