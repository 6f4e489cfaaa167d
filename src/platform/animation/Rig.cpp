/*
 * Turns a rig definition into live objects under a figure. Materials come first because the drawn
 * primitives pick theirs from the skeleton by index; the bones then follow in list order, each
 * hung on its parent.
 */
#include "platform/animation/Rig.h"

#include "platform/animation/Skeleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace pa {

Skeleton& buildRig(GameObject& figure, const RigDefinition& rig) {
  Skeleton& skeleton = figure.addComponent<Skeleton>();
  for (const auto& slot : rig.materials) {
    auto m = std::make_shared<Material>(slot.shader);
    m->setColor(slot.color);
    skeleton.materials.push_back(std::move(m));
  }
  Scene& scene = figure.scene();
  std::vector<GameObject*> made;
  made.reserve(rig.bones.size());
  for (const auto& b : rig.bones) {
    // `made` runs parallel to rig.bones, so a parent index works directly, provided parents are
    // listed first: bone 5 with parent 2 reads made[2], while a parent of 7 would not exist yet.
    GameObject* parent = b.parent >= 0 ? made[static_cast<std::size_t>(b.parent)] : &figure;
    GameObject& bone = scene.createObject(b.name, parent);
    bone.setLayer(figure.layer());
    bone.transform().setLocalPosition(b.position);
    bone.transform().setLocalRotation(b.rotation);
    made.push_back(&bone);
    if (b.shape == PrimitiveType::None) continue;
    // The drawn primitive is a child so its scale does not pass on to the bones below.
    GameObject& mesh = scene.createObject(b.name + " Mesh", &bone);
    mesh.setLayer(figure.layer());
    mesh.transform().setLocalPosition(b.shapePosition);
    mesh.transform().setLocalRotation(b.shapeRotation);
    mesh.transform().setLocalScale(b.shapeScale);
    auto& renderer = mesh.addComponent<MeshRenderer>();
    renderer.primitive = b.shape;
    renderer.material = skeleton.materials[static_cast<std::size_t>(b.material)];
  }
  return skeleton;
}

}  // namespace pa
