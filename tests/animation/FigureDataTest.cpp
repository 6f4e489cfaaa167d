/*
 * Loads the shipped figure rig and the two clip sets from the asset directory and checks that they
 * fit together. One test builds the rig in a live scene and inspects bones, materials and resting
 * stance; the other needs no engine and compares parsed clips with a table of expected names, wrap
 * modes and events. Both get the rig from the same loader, so track bones are checked against the
 * definition that is also built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/animation/Animation.h"
#include "platform/animation/Rig.h"
#include "platform/animation/Skeleton.h"
#include "platform/core/Engine.h"

namespace pa {
namespace {

const std::string kAssets = PA_ASSET_DIR;

// A failed load is recorded with EXPECT, which does not stop the test, so the caller goes on with
// whatever the definition holds by then.
RigDefinition loadFigure() {
  RigDefinition rig;
  std::string error;
  EXPECT_TRUE(loadRigDefinition(kAssets + "/rigs/figure.xml", rig, error)) << error;
  return rig;
}

ClipLibrary loadClips(const std::string& set) {
  ClipLibrary clips;
  std::string error;
  EXPECT_TRUE(loadClipLibrary(kAssets + "/animations/" + set + ".xml", clips, error)) << error;
  return clips;
}

TEST(FigureDataTest, BuiltRigHasTheNamedBonesAndSharesOneMaterialPerSlot) {
  const RigDefinition rig = loadFigure();
  EXPECT_GE(rig.bones.size(), 15u);
  // ASSERT rather than EXPECT, because the next two lines index the vector and would read past its
  // end if it were shorter.
  ASSERT_GE(rig.materials.size(), 2u);
  EXPECT_EQ(rig.materials[0].name, "kit");
  EXPECT_EQ(rig.materials[1].name, "skin");
  Engine engine;
  Skeleton* skeleton = nullptr;
  engine.loadSceneNow([&](Scene& s) {
    GameObject& figure = s.createObject("player");
    // Moved off the origin so that the position checks below only hold in world space: the right
    // hand must lie beyond x = 3, not merely beyond 0.
    figure.transform().setPosition({3.0f, 0.0f, 0.0f});
    skeleton = &buildRig(figure, rig);
  });
  GameObject* figure = engine.scene().find("player");
  for (const char* name : {"Bip001 Head", "Bip001 R Hand", "Bip001 L Foot"}) {
    GameObject* bone = figure->findChild(name);
    ASSERT_NE(bone, nullptr) << name;
    // The skeleton's lookup and the search through the scene hierarchy must give the same object,
    // not just two bones of one name.
    EXPECT_EQ(skeleton->bone(name), bone);
  }
  // Standing at rest: the head above the hands, the feet on the ground.
  const float head = figure->findChild("Bip001 Head")->transform().position().y;
  EXPECT_GT(head, 1.5f);
  EXPECT_LT(head, 1.9f);
  // Accepts heights from 0.02 to 0.12, as the bone sits a little above the sole.
  EXPECT_NEAR(figure->findChild("Bip001 R Foot")->transform().position().y, 0.07f, 0.05f);
  EXPECT_GT(figure->findChild("Bip001 R Hand")->transform().position().x, 3.0f);  // right is +x
  int meshes = 0;
  for (const auto& o : engine.scene().objects()) {
    if (auto* mr = o->getComponent<MeshRenderer>()) {
      ++meshes;
      EXPECT_TRUE(std::find(skeleton->materials.begin(), skeleton->materials.end(), mr->material) !=
                  skeleton->materials.end());
    }
  }
  // Exactly one mesh renderer per bone in the whole scene, so the figure has to be its only object
  // with meshes.
  EXPECT_EQ(meshes, static_cast<int>(rig.bones.size()));
}

TEST(FigureDataTest, ClipSetsHoldEveryClipTheFiguresPlayWithTheirEvents) {
  struct Need {
    const char* set;
    const char* clip;
    WrapMode wrap;
    const char* receiver;  // event the clip must carry, or nullptr
    float at;
  };
  const Need needs[] = {
      {"player", "rest", WrapMode::Loop, nullptr, 0},
      {"player", "tired", WrapMode::Loop, nullptr, 0},
      {"player", "walk", WrapMode::Loop, nullptr, 0},
      {"player", "running", WrapMode::Loop, nullptr, 0},
      {"player", "runtired", WrapMode::Loop, nullptr, 0},
      {"player", "pass", WrapMode::Once, "_eventPass", 0.5f},
      {"player", "shoot", WrapMode::Once, "_eventShoot", 0.4f},
      {"player", "shoot2", WrapMode::Once, "_eventShoot", 1.3f},
      {"player", "tackle", WrapMode::Once, "_eventTackle", 0.5f},
      {"player", "win", WrapMode::Loop, nullptr, 0},
      {"player", "lose", WrapMode::Clamp, nullptr, 0},
      {"player", "alert", WrapMode::Loop, nullptr, 0},
      {"player", "retroceder_bucle", WrapMode::Loop, nullptr, 0},
      {"player", "start-run", WrapMode::Once, nullptr, 0},
      {"player", "arranque_balon", WrapMode::Once, nullptr, 0},
      {"player", "change-direction", WrapMode::Once, nullptr, 0},
      {"player", "restjarron", WrapMode::Loop, nullptr, 0},
      {"player", "restcrossarms", WrapMode::Loop, nullptr, 0},
      {"goalkeeper", "rest", WrapMode::Loop, nullptr, 0},
      {"goalkeeper", "walk", WrapMode::Loop, nullptr, 0},
      {"goalkeeper", "running", WrapMode::Loop, nullptr, 0},
      {"goalkeeper", "gk_guard_rest", WrapMode::Loop, nullptr, 0},
      {"goalkeeper", "gk_save", WrapMode::Once, nullptr, 0},
      {"goalkeeper", "gk_save_down", WrapMode::Once, nullptr, 0},
      {"goalkeeper", "gk_save_up", WrapMode::Once, nullptr, 0},
      {"goalkeeper", "gk_raise_ball", WrapMode::Once, nullptr, 0},
      {"goalkeeper", "gk_throw_up", WrapMode::Once, nullptr, 0},
      {"goalkeeper", "gk_clear_left_up", WrapMode::Once, "_eventHitGround", 0.6f},
      {"goalkeeper", "gk_clear_right_up", WrapMode::Once, "_eventHitGround", 0.6f},
      {"goalkeeper", "gk_clear_left_down", WrapMode::Once, "_eventHitGround", 0.6f},
      {"goalkeeper", "gk_clear_right_down", WrapMode::Once, "_eventHitGround", 0.6f},
  };
  const RigDefinition rig = loadFigure();
  const ClipLibrary player = loadClips("player");
  const ClipLibrary keeper = loadClips("goalkeeper");
  for (const Need& n : needs) {
    SCOPED_TRACE(std::string(n.set) + "/" + n.clip);
    const ClipLibrary& set = std::string(n.set) == "player" ? player : keeper;
    auto it = set.find(n.clip);
    // Ends the whole test at the first missing clip, since the iterator is dereferenced next;
    // later rows then go unchecked.
    ASSERT_NE(it, set.end());
    const AnimationClip& clip = *it->second;
    EXPECT_EQ(clip.wrap, n.wrap);
    if (n.receiver) {
      ASSERT_EQ(clip.events.size(), 1u);
      EXPECT_EQ(clip.events[0].receiver, n.receiver);
      EXPECT_FLOAT_EQ(clip.events[0].time, n.at);
      // For shoot2, with its event at 1.3, the clip must be longer than 1.4.
      EXPECT_GT(clip.length, n.at + 0.1f);  // the event must come before the clip ends
    } else {
      // A row without a receiver demands a clip free of events, so adding one to the data means
      // changing its row too.
      EXPECT_TRUE(clip.events.empty());
    }
  }
  for (const ClipLibrary* set : {&player, &keeper}) {
    for (const auto& [name, clip] : *set) {
      // Goes through every clip in both sets, including those the table doesn't list. A negative
      // index from find means the rig lacks the bone.
      for (const auto& t : clip->tracks) EXPECT_GE(rig.find(t.bone), 0) << name << ": " << t.bone;
    }
  }
}

}  // namespace
}  // namespace pa
