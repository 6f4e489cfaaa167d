/*
 * Builds the ball as a physics body with its looks on child objects, and switches off the layer
 * pairs that must not meet, in the physics world of the scene given.
 */
#include "scenes/MatchBall.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/SceneKit.h"

namespace pa {

GameObject& buildBallBody(Scene& scene, const vec3& spot) {
  GameObject& ballObj = scene.createObject("Ball");
  ballObj.setTag("Ball");
  ballObj.setLayer(kBallLayer);
  ballObj.transform().setPosition(spot);
  ballObj.addComponent<SphereCollider>(kBallRadius).setBounciness(kBallBounce);
  Rigidbody& body = ballObj.addComponent<Rigidbody>();
  body.setMass(kBallMass);
  body.setDrag(kBallDrag);
  body.setAngularDrag(kBallAngularDrag);
  GameObject& look = scene.createObject("Ball Mesh", &ballObj);
  // The scale is a diameter, 2 x 0.25 = 0.5, and sits on the child so that the collider's object
  // keeps its own scale.
  look.transform().setLocalScale(vec3(kBallRadius * 2.0f));
  auto& r = look.addComponent<MeshRenderer>();
  r.primitive = PrimitiveType::Sphere;
  r.material = colourMaterial({0.97f, 0.97f, 0.97f, 1.0f});
  scene.createObject("Ball Blob", &ballObj).addComponent<BlobShadow>().size = 0.7f;
  return ballObj;
}

// The ground must exist. Only the pitch and figure pair is switched off here.
void separatePitchFromFigures(Scene& scene, const StadiumObjects& stadium) {
  stadium.ground->setLayer(kPitchLayer);
  scene.system<PhysicsWorld>().setLayerCollision(kPitchLayer, kFigureLayer, false);
}

void separateKeeperDive(Scene& scene) {
  // The dive layer is in its own list, so two triggers ignore each other. A new layer stays paired
  // with it until added here.
  for (const char* other : {kFigureLayer, kPitchLayer, kBallReturnLayer, kKeeperDiveLayer}) {
    scene.system<PhysicsWorld>().setLayerCollision(kKeeperDiveLayer, other, false);
  }
}

}  // namespace pa
