// What a player reads and sees round the play in the match scene as built: the goal view, the
// turbo signs and flashes, the bars after the whistle and the badges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "match/Ball.h"
#include "match/MatchFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/InsetWhileShown.h"
#include "presentation/Nitroactive.h"
#include "presentation/ProgressBarBehaviour.h"

namespace pa::test {
namespace {

// The widgets always on the screen during play, in reference pixels (1280x720, origin bottom
// left), and the turbo signs that show under the bars.
const char* const kHud[] = {"Clock",      "Score",         "Pause", "Home", "Home Possession", "Visiting Possession",
                            "Home Turbo", "Visiting Turbo"};

// Relative luminance and contrast ratio of two colours (sRGB, 0..1).
float luminance(const vec3& c) {
  auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.x) + 0.7152f * lin(c.y) + 0.0722f * lin(c.z);
}
float contrast(const vec3& a, const vec3& b) {
  const float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

struct MatchDetails : MatchFixture {
  void SetUp() override {
    MatchFixture::SetUp();
    engine.settings().setString("Local", "France");
    engine.settings().setString("Visit", "Brazil");
    loadMatch();
    run(1);
  }
  // Shown or hidden (the turbo signs wait hidden).
  GameObject& named(const char* name) {
    for (const auto& o : engine.scene().objects()) {
      if (o->name() == name) return *o;
    }
    ADD_FAILURE() << "no " << name;
    return *engine.scene().objects().front();
  }
  Rect rectOf(const char* name) { return engine.scene().system<CanvasSystem>().rectOf(named(name)); }
  // The lowest edge of the HUD along the top of the screen.
  float hudBottom() {
    float bottom = Canvas::kReferenceHeight;
    for (const char* n : kHud) bottom = std::min(bottom, rectOf(n).y);
    return bottom;
  }
};

TEST_F(MatchDetails, TheGoalViewKeepsClearOfTheHudAndTheTouchControls) {
  auto* show = engine.scene().findObjectOfType<InsetWhileShown>();
  ASSERT_TRUE(show && show->camera);
  const vec4 r = show->camera->rect;
  const Rect inset{r.x * Canvas::kReferenceWidth, r.y * Canvas::kReferenceHeight, r.z * Canvas::kReferenceWidth,
                   r.w * Canvas::kReferenceHeight};
  EXPECT_GE(inset.x, 0.0f);
  EXPECT_GE(inset.y, 0.0f);
  EXPECT_LE(inset.x + inset.width, Canvas::kReferenceWidth);
  EXPECT_LE(inset.y + inset.height, Canvas::kReferenceHeight);
  std::vector<const char*> keepClear(std::begin(kHud), std::end(kHud));
  for (const char* n : {"Side 1 Stick", "Side 1 Shoot", "Side 1 Pass", "Visitors Goal Banner", "Home Goal Banner"}) {
    keepClear.push_back(n);
  }
  for (const char* n : keepClear) EXPECT_TRUE(inset.intersect(rectOf(n)).empty()) << n;
}

TEST_F(MatchDetails, EachTurboSignReadsOverAnyBackground) {
  for (const char* name : {"Home Turbo", "Visiting Turbo"}) {
    SCOPED_TRACE(name);
    GameObject& sign = named(name);
    // The object the players show while the turbo runs.
    Player* p = team("PlayerTeam1").front();
    EXPECT_TRUE(p->turbo1 == &sign || p->turbo2 == &sign);
    const Text* word = sign.getComponentInChildren<Text>(true);
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->text, "TURBO!");
    const Image* plate = sign.getComponent<Image>();
    const vec4 pc = plate ? plate->drawColor() : vec4(0.0f);
    // Crowd, boards and grass reach from near black to near white: the word stands out over both.
    for (const vec3 behind : {vec3(1.0f), vec3(0.0f), vec3(0.2f, 0.55f, 0.22f)}) {
      const vec3 under = glm::mix(behind, vec3(pc), pc.w);
      EXPECT_GE(contrast(vec3(word->drawColor()), under), 4.5f) << behind.x << "," << behind.y << "," << behind.z;
    }
  }
}

TEST_F(MatchDetails, EachSidesTurboFlashesItsNitroForThreeSeconds) {
  Player* p = team("PlayerTeam1").front();
  for (GameObject* turbo : {p->turbo1, p->turbo2}) {
    ASSERT_NE(turbo, nullptr);
    Nitroactive* flash = nullptr;
    for (Nitroactive* n : engine.scene().findObjectsOfType<Nitroactive>()) {
      if (n->nitroactive == turbo) flash = n;
    }
    ASSERT_NE(flash, nullptr) << turbo->name();
    ASSERT_NE(flash->itself, nullptr);
    EXPECT_NE(flash->itself->getComponent<ParticleSystem>(), nullptr);
    EXPECT_FALSE(flash->itself->activeSelf());
    turbo->setActive(true);
    run(2);
    EXPECT_TRUE(flash->itself->activeSelf()) << turbo->name();
    run(3 * 60);
    EXPECT_FALSE(flash->itself->activeSelf()) << turbo->name();
    turbo->setActive(false);
  }
}

TEST_F(MatchDetails, TheBarsHoldWhatTheyShowOnceTheFinalWhistleBlows) {
  auto* home = engine.scene().findObjectOfType<ProgressBarBehaviour>();
  auto* away = engine.scene().findObjectOfType<ProgressBarBehaviour1>();
  ASSERT_TRUE(home && away);
  core->scorerTime->timeMatch = 4.0f * 6000.0f / 5.5f - 20.0f;  // a second or so before minute 4
  ASSERT_GT(runUntil([&] { return core->gwizdeklicznik >= 1.0f; }, 600), 0);
  run(1);
  const float homeShown = home->TransitoryValue, awayShown = away->TransitoryValue;
  const std::string homeText = home->m_AttachedText->text;
  // The sides' counts go on while the teams pose: the bars stay where the whistle found them.
  for (Player* pl : team("PlayerTeam1")) pl->posiadanieplayer = pl->posiadanieoponent = 650.0f;
  for (Player* pl : team("OponentTeam")) pl->posiadanieplayer = pl->posiadanieoponent = 650.0f;
  run(120);
  EXPECT_EQ(home->TransitoryValue, homeShown);
  EXPECT_EQ(away->TransitoryValue, awayShown);
  EXPECT_EQ(home->m_AttachedText->text, homeText);
}

TEST_F(MatchDetails, TheBadgesLieWhollyInTheKickOffPictureUnderTheHud) {
  const Camera* cam = Camera::main(engine.scene());
  ASSERT_NE(cam, nullptr);
  const float top = hudBottom();
  for (const char* name : {"Local Shield", "Visit Shield"}) {
    SCOPED_TRACE(name);
    const auto* badge = named(name).getComponent<SpriteRenderer>();
    ASSERT_TRUE(badge && badge->sprite);
    const vec2 half = badge->size() * 0.5f;
    for (const vec2 corner :
         {vec2(-half.x, -half.y), vec2(half.x, -half.y), vec2(-half.x, half.y), vec2(half.x, half.y)}) {
      const vec3 s = cam->worldToScreenPoint(badge->transform().transformPoint(vec3(corner, 0.0f)));
      EXPECT_GT(s.z, 0.0f);
      EXPECT_GE(s.x, 0.0f);
      EXPECT_LE(s.x, Canvas::kReferenceWidth);
      EXPECT_GE(s.y, 0.0f);
      EXPECT_LE(s.y, top);
    }
  }
}

}  // namespace
}  // namespace pa::test
