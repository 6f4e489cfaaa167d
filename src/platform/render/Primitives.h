#pragma once
// Procedural meshes for the primitive shapes, at the unit sizes MeshRenderer documents.
// Texture coordinates have v = 0 at the bottom of the picture and grow upwards.
#include "platform/render/MeshRenderer.h"

namespace pa {

// Round shapes go round in `segments` steps (at least 4); the renderer keeps coarser copies
// for shapes that cover few pixels.
MeshData makePrimitiveMesh(PrimitiveType type, int segments = 32);

// Orders every triangle so that it faces the way its vertex normals point. Front faces are
// those wound counter-clockwise on screen, which in a left-handed world means the edge cross
// product points against the normal.
void orientWinding(MeshData& mesh);

}  // namespace pa
