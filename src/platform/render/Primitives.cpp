/*
 * Builds the vertex and index lists of the simple shapes in code. makePrimitiveMesh picks a shape
 * and puts it together from flat faces, surfaces of revolution and discs, which append to the same
 * MeshData, so one mesh can hold several pieces. Each of these helpers notes the vertex count
 * before adding anything and offsets its indices by it. They take no care over which way their
 * triangles wind: orientWinding runs last and settles that from the vertex normals, so the normals
 * must be right by then.
 */
#include "platform/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pa {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void addVertex(MeshData& m, const vec3& p, const vec3& n, const vec2& uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
}

// A grid of (cols+1) x (rows+1) vertices with two triangles per cell.
void addGridIndices(MeshData& m, std::uint32_t base, int cols, int rows) {
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      // Vertices lie row by row, so the same column in the next row is cols + 1 further on. With
      // base 0 and a single cell the corners are 0, 1, 2, 3 and the triangles 0 2 1 and 1 2 3,
      // which wind the same way.
      const std::uint32_t a = base + r * (cols + 1) + c;
      const std::uint32_t b = a + 1;
      const std::uint32_t d = a + (cols + 1);
      const std::uint32_t e = d + 1;
      m.indices.insert(m.indices.end(), {a, d, b, b, d, e});
    }
  }
}

// A flat face centred at `c` spanning `u` and `v` (half extents), facing `n`.
void addFace(MeshData& m, const vec3& c, const vec3& u, const vec3& v, const vec3& n, int cells = 1) {
  const auto base = static_cast<std::uint32_t>(m.positions.size());
  for (int r = 0; r <= cells; ++r) {
    for (int k = 0; k <= cells; ++k) {
      const float s = static_cast<float>(k) / cells, t = static_cast<float>(r) / cells;
      // Row 0 lies at +v and gets texture height 1, the last row lies at -v and gets 0. `cells` is
      // a divisor, so it must be at least 1.
      addVertex(m, c + u * (s * 2.0f - 1.0f) - v * (t * 2.0f - 1.0f), n, {s, 1.0f - t});
    }
  }
  addGridIndices(m, base, cells, cells);
}

// A surface of revolution around y: `profile(t)` gives (radius, y, normal radial, normal y)
// for t in 0..1 from bottom to top.
template <class Profile>
void addLathe(MeshData& m, int segments, int rings, Profile profile, float v0 = 0.0f, float v1 = 1.0f) {
  const auto base = static_cast<std::uint32_t>(m.positions.size());
  for (int r = 0; r <= rings; ++r) {
    const float t = static_cast<float>(r) / rings;
    const vec4 p = profile(t);
    // The column at s == segments repeats the place of column 0 but has u = 1 instead of 0.
    // Sharing those vertices would squeeze the whole picture backwards into the last cell.
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / segments;
      const float ca = std::cos(a), sa = std::sin(a);
      addVertex(m, {p.x * ca, p.y, p.x * sa}, glm::normalize(vec3(p.z * ca, p.w, p.z * sa)),
                {static_cast<float>(s) / segments, v0 + (v1 - v0) * t});
    }
  }
  addGridIndices(m, base, segments, rings);
}

void addDisc(MeshData& m, float y, float radius, float ny, int segments) {
  const auto centre = static_cast<std::uint32_t>(m.positions.size());
  addVertex(m, {0.0f, y, 0.0f}, {0.0f, ny, 0.0f}, {0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.0f * kPi * static_cast<float>(s) / segments;
    addVertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, {0.0f, ny, 0.0f},
              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int s = 0; s < segments; ++s) {
    // With 4 segments the rim has 5 vertices, so the last triangle ends on centre + 5, the repeat
    // of the first rim point.
    m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
  }
}

}  // namespace

MeshData makePrimitiveMesh(PrimitiveType type, int segments) {
  MeshData m;
  const int kSegments = std::max(4, segments);
  switch (type) {
    case PrimitiveType::None:
      break;
    case PrimitiveType::Box: {
      const float h = 0.5f;
      // On the four sides `u` points right as seen from outside in a left-handed world, hence +x
      // here and -x on the opposite face; otherwise pictures would appear mirrored.
      addFace(m, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});
      addFace(m, {0, 0, h}, {-h, 0, 0}, {0, h, 0}, {0, 0, 1});
      addFace(m, {h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0});
      addFace(m, {-h, 0, 0}, {0, 0, -h}, {0, h, 0}, {-1, 0, 0});
      addFace(m, {0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
      addFace(m, {0, -h, 0}, {h, 0, 0}, {0, 0, -h}, {0, -1, 0});
      break;
    }
    case PrimitiveType::Sphere:
      addLathe(m, kSegments, std::max(2, kSegments / 2), [](float t) {
        const float a = kPi * (t - 0.5f);
        return vec4(0.5f * std::cos(a), 0.5f * std::sin(a), std::cos(a), std::sin(a));
      });
      break;
    case PrimitiveType::Capsule: {
      // Radius 0.5, 2 tall: hemispheres centred at y = +-0.5 joined by a straight side. The
      // picture is spread over the whole height.
      const int cap = std::max(2, kSegments / 4);
      addLathe(
          m, kSegments, cap,
          [](float t) {
            const float a = kPi * 0.5f * (t - 1.0f);
            return vec4(0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a), std::cos(a), std::sin(a));
          },
          0.0f, 0.25f);
      // The side covers half of the height and each cap a quarter, which gives the texture ranges
      // 0 to 0.25, 0.25 to 0.75 and 0.75 to 1.
      addLathe(
          m, kSegments, 1, [](float t) { return vec4(0.5f, -0.5f + t, 1.0f, 0.0f); }, 0.25f, 0.75f);
      addLathe(
          m, kSegments, cap,
          [](float t) {
            const float a = kPi * 0.5f * t;
            return vec4(0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a), std::cos(a), std::sin(a));
          },
          0.75f, 1.0f);
      break;
    }
    case PrimitiveType::Cylinder:
      addLathe(m, kSegments, 1, [](float t) { return vec4(0.5f, -1.0f + 2.0f * t, 1.0f, 0.0f); });
      addDisc(m, 1.0f, 0.5f, 1.0f, kSegments);
      addDisc(m, -1.0f, 0.5f, -1.0f, kSegments);
      break;
    case PrimitiveType::Plane:
      // 10 x 10 on xz facing up; subdivided so per-vertex lighting and fog stay smooth.
      addFace(m, {0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0}, 10);
      break;
    case PrimitiveType::Quad:
      addFace(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
      break;
  }
  orientWinding(m);
  return m;
}

void orientWinding(MeshData& m) {
  // Without one normal per position the lookups below could run past the normals, so such a mesh
  // keeps its order.
  if (m.normals.size() != m.positions.size()) return;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const vec3& a = m.positions[m.indices[i]];
    const vec3& b = m.positions[m.indices[i + 1]];
    const vec3& c = m.positions[m.indices[i + 2]];
    const vec3 n = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
    // For corners (0,0,0), (0,1,0), (1,0,0) the cross product is (0,0,-1); with normals (0,0,-1)
    // the dot product is 1, so the last two swap. A triangle without area gives 0 and stays.
    if (glm::dot(glm::cross(b - a, c - a), n) > 0.0f) std::swap(m.indices[i + 1], m.indices[i + 2]);
  }
}

}  // namespace pa
