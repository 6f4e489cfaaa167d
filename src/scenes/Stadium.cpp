/*
 * Assembles a stadium from scaled boxes and cylinders placed in pitch coordinates: x across, z
 * from goal to goal, the grass at y = 0. The light comes first, then ground, stripes and lines,
 * solid boards, a goal at each end and the dressing builders' pieces. An index taken before the
 * first object and a merge after the last one bracket the build, so new scenery belongs between
 * them.
 */
#include "scenes/Stadium.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "scenes/PitchGeometry.h"
#include "scenes/SceneKit.h"
#include "scenes/StadiumDressing.h"

namespace pa {

namespace {

// The size goes into the local scale, so a collider added to a block is measured in fractions of
// it: vec3(1.0f) fills the whole box.
GameObject& block(Scene& scene, const std::string& name, GameObject* parent, const vec3& at, const vec3& size,
                  const std::shared_ptr<Material>& material, PrimitiveType shape = PrimitiveType::Box) {
  GameObject& o = scene.createObject(name, parent);
  o.transform().setPosition(at);
  o.transform().setLocalScale(size);
  auto& r = o.addComponent<MeshRenderer>();
  r.primitive = shape;
  r.material = material;
  return o;
}

// A goal at z = `lineZ`, its net behind the line on the far side from the centre.
GameObject& buildGoalFrame(Scene& scene, const char* name, float lineZ) {
  using namespace pitch;
  GameObject& root = scene.createObject(name);
  auto white = colourMaterial({0.95f, 0.95f, 0.95f, 1.0f});
  constexpr float kPost = 0.12f;  // thin posts: the ball's swept collision keeps it from passing through
  for (float side : {-1.0f, 1.0f}) {
    GameObject& post = scene.createObject(std::string(name) + " Post", &root);
    post.setTag("Scenary");
    post.transform().setPosition({side * kGoalHalfWidth, kGoalHeight * 0.5f, lineZ});
    auto& cap = post.addComponent<CapsuleCollider>(kPost * 0.5f, kGoalHeight, 1);
    cap.setBounciness(1.0f);
    auto& r = post.addComponent<MeshRenderer>();
    r.primitive = PrimitiveType::Cylinder;
    r.material = white;
    // The cylinder primitive is two units tall, so half the goal's height as its scale reaches
    // from the grass to the bar.
    post.transform().setLocalScale({kPost, kGoalHeight * 0.5f, kPost});
  }
  // The posts are centred on the goal's half width, so the extra kPost carries the bar to their
  // outer faces.
  GameObject& bar = block(scene, std::string(name) + " Crossbar", &root, {0.0f, kGoalHeight, lineZ},
                          {kGoalHalfWidth * 2.0f + kPost, kPost, kPost}, white);
  bar.setTag("Scenary");
  bar.addComponent<BoxCollider>(vec3(1.0f)).setBounciness(1.0f);
  buildGoalNet(scene, root, name, lineZ);
  return root;
}

}  // namespace

// Reads everything in `look` except the sky, which is left to whoever sets up the camera. The
// returned pointers refer to objects created in `scene`.
StadiumObjects buildStadium(Scene& scene, const StadiumLook& look) {
  using namespace pitch;
  StadiumObjects out;
  // Taken before anything is created, so the merge leaves alone whatever the scene already held.
  const std::size_t firstObject = scene.objects().size();
  scene.system<RenderSettings>().ambientLight = look.ambient;
  GameObject& sun = scene.createObject("Sun");
  sun.transform().setEulerAngles(look.sunAngles);
  auto& light = sun.addComponent<Light>();
  light.color = look.sunColor;
  light.intensity = look.sunIntensity;

  // Ground: a thick box so nothing falls through, its top at y = 0.
  const float margin = 6.0f;
  GameObject& ground =
      block(scene, "Pitch", nullptr, {0.0f, -0.5f, 0.0f},
            {kHalfWidth * 2.0f + margin * 2.0f, 1.0f, kHalfLength * 2.0f + margin * 2.0f}, colourMaterial(look.grass));
  ground.addComponent<BoxCollider>(vec3(1.0f)).setFriction(0.8f);
  out.ground = &ground;
  // Mown stripes across the pitch, and the white lines (drawn only).
  auto stripe = colourMaterial(look.stripes);
  // At least two bands, which also keeps a zero or negative count out of the divisions below.
  const int bands = std::max(2, look.bands);
  const float bandZ = kHalfLength * 2.0f / static_cast<float>(bands);
  const float bandX = kHalfWidth * 2.0f / static_cast<float>(bands);
  for (int i = 0; i < bands; ++i) {
    // The middle of band i: with 4 bands the centres lie at -3/4, -1/4, 1/4 and 3/4 of the half
    // length.
    const float z = -kHalfLength + (i + 0.5f) * bandZ;
    const float x = -kHalfWidth + (i + 0.5f) * bandX;
    switch (look.pattern) {
      case PitchPattern::StripesAcross:
        if (i % 2 == 0) block(scene, "Stripe", nullptr, {0.0f, 0.005f, z}, {kHalfWidth * 2.0f, 0.01f, bandZ}, stripe);
        break;
      case PitchPattern::StripesAlong:
        if (i % 2 == 0) block(scene, "Stripe", nullptr, {x, 0.005f, 0.0f}, {bandX, 0.01f, kHalfLength * 2.0f}, stripe);
        break;
      case PitchPattern::Checks:
        for (int j = 0; j < bands; ++j) {
          const float cx = -kHalfWidth + (j + 0.5f) * bandX;
          // Every other square is laid, shifted by one from row to row: 6 bands give 18 squares of
          // 36.
          if ((i + j) % 2 == 0) block(scene, "Stripe", nullptr, {cx, 0.005f, z}, {bandX, 0.01f, bandZ}, stripe);
        }
        break;
    }
  }
  auto line = colourMaterial({0.96f, 0.96f, 0.96f, 1.0f});
  constexpr float w = 0.12f;
  // The lines lie at 0.04, above the stripes and both centre discs, so no two faces share a height
  // and flicker.
  block(scene, "Halfway Line", nullptr, {0.0f, 0.04f, 0.0f}, {kHalfWidth * 2.0f, 0.01f, w}, line);
  for (float s : {-1.0f, 1.0f}) {
    block(scene, "Touch Line", nullptr, {s * kHalfWidth, 0.04f, 0.0f}, {w, 0.01f, kHalfLength * 2.0f}, line);
    block(scene, "Goal Line", nullptr, {0.0f, 0.04f, s * kHalfLength}, {kHalfWidth * 2.0f, 0.01f, w}, line);
    block(scene, "Box Front", nullptr, {0.0f, 0.04f, s * (kHalfLength - kPenaltyDepth)},
          {kPenaltyHalfWidth * 2.0f, 0.01f, w}, line);
    for (float x : {-1.0f, 1.0f}) {
      block(scene, "Box Side", nullptr, {x * kPenaltyHalfWidth, 0.04f, s * (kHalfLength - kPenaltyDepth * 0.5f)},
            {w, 0.01f, kPenaltyDepth}, line);
    }
  }
  // The circle is a white disc with a smaller grass disc on top: (9.0 - 8.76) / 2 leaves a ring
  // 0.12 wide, the same as the lines. The inner disc also hides the mown stripes inside it.
  block(scene, "Centre Circle", nullptr, {0.0f, 0.02f, 0.0f}, {9.0f, 0.01f, 9.0f}, line, PrimitiveType::Cylinder);
  block(scene, "Centre Circle Inner", nullptr, {0.0f, 0.03f, 0.0f}, {8.76f, 0.01f, 8.76f}, colourMaterial(look.grass),
        PrimitiveType::Cylinder);

  // Boards round the pitch. Their solids reach back kBoardDepth from the face and down into the
  // ground, and at the corners each runs on to the other's back, so the corners are closed.
  // The boards behind the goals are springy: their forward axis points out of the pitch.
  const vec4 boardTint = vec4(0.7f) + look.boards * 0.3f;
  const float bx = kHalfWidth + kBoardsOffSide;
  const float bz = kHalfLength + kBoardsOffEnd;
  // One material per board length, because the picture's repeat is worked out from it; opposite
  // boards share theirs.
  const auto sideBoards = adBoardMaterial(scene, boardTint, bz * 2.0f);
  const auto endBoards = adBoardMaterial(scene, boardTint, bx * 2.0f);
  // `solid` and `back` (the solid's centre from the board's) are in the board's own axes.
  auto board = [&](const vec3& at, const vec3& size, const std::shared_ptr<Material>& m, const vec3& solid,
                   const vec3& back) -> GameObject& {
    GameObject& b = block(scene, "Board", nullptr, at, size, m);
    b.setTag("Scenary");
    // The collider is scaled with the board, so sizes and offsets in units are divided by the
    // board's size first.
    auto& c = b.addComponent<BoxCollider>(solid / size);
    c.setCenter(back / size);
    c.setBounciness(0.9f);
    return b;
  };
  // Moves the solid's centre back just enough to keep its inner face flush with the board's;
  // `down` does the same for the top edge, leaving the footing below the ground.
  const float behind = (kBoardDepth - kBoardThickness) * 0.5f;
  const float solidHeight = kBoardHeight + kBoardFooting;
  const float down = -kBoardFooting * 0.5f;
  for (float s : {-1.0f, 1.0f}) {
    // Side boards are not turned, so their offset takes the sign of the side; end boards are, so
    // theirs is always local +z.
    board({s * bx, kBoardHeight * 0.5f, 0.0f}, {kBoardThickness, kBoardHeight, bz * 2.0f}, sideBoards,
          {kBoardDepth, solidHeight, kBoardsSolidZ * 2.0f}, {s * behind, down, 0.0f});
    GameObject& end = board({0.0f, kBoardHeight * 0.5f, s * bz}, {bx * 2.0f, kBoardHeight, kBoardThickness}, endBoards,
                            {kBoardsSolidX * 2.0f, solidHeight, kBoardDepth}, {0.0f, down, behind});
    // Turning the home end by 180 degrees points its local +z, and the solid behind it, away from
    // the pitch.
    end.transform().setEulerAngles({0.0f, s > 0.0f ? 0.0f : 180.0f, 0.0f});
    springyBoard(scene, end);
  }
  out.homeGoalFrame = &buildGoalFrame(scene, "Home Goal Frame", -kHalfLength);
  out.visitingGoalFrame = &buildGoalFrame(scene, "Visiting Goal Frame", kHalfLength);
  buildStands(scene);
  buildFloodlights(scene);
  buildCornerFlags(scene);
  buildDecorations(scene);
  // Has to stay last: it considers only objects that exist by now, and skips those that carry, or
  // hang under, anything besides renderers and colliders.
  mergeStaticScenery(scene, firstObject);
  return out;
}

}  // namespace pa
