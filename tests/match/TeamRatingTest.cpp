/*
 * Checks how a team's rating scales the computer's tuning values, and which matches use one. The
 * first test calls rated() directly on the Medium row of the difficulty table. The second loads a
 * stadium with stored settings and compares the rating CoreGame holds, and the keeper reach it
 * derives, with the expected ones.
 */
#include "match/TeamRating.h"

#include <gtest/gtest.h>

#include "match/CoreGame.h"
#include "platform/core/Engine.h"
#include "platform/persist/SettingsStore.h"
#include "scenes/SceneTable.h"

namespace pa {
namespace {

TEST(TeamRatingTest, ARatingNudgesOnlyTheComputersValuesAndStaysWithinALevel) {
  const DifficultyTuning& medium = kDifficultyTable[1];
  const DifficultyTuning same = rated(medium, {});
  EXPECT_EQ(same.chaseSpeed, medium.chaseSpeed);
  EXPECT_EQ(same.computerKeeperReach, medium.computerKeeperReach);
  // The first number moves speeds by 3% a point, the second shots by 4% and the third the keeper
  // by 8%: 2 gives 1.06, -1 gives 0.96, and 9 cut to 3 gives 1.24.
  const DifficultyTuning t = rated(medium, {2, -1, 9});  // keeper beyond the limit counts as 3
  EXPECT_FLOAT_EQ(t.chaseSpeed, medium.chaseSpeed * 1.06f);
  EXPECT_FLOAT_EQ(t.attackSpeed, medium.attackSpeed * 1.06f);
  EXPECT_FLOAT_EQ(t.computerShotLow, medium.computerShotLow * 0.96f);
  EXPECT_FLOAT_EQ(t.computerShotTop, medium.computerShotTop * 0.96f);
  EXPECT_FLOAT_EQ(t.computerKeeperReach, medium.computerKeeperReach * 1.24f);
  EXPECT_FLOAT_EQ(t.computerKeeperAdvance, medium.computerKeeperAdvance * 1.24f);
  // The person's side is the person's: a rating never touches it.
  EXPECT_EQ(t.personKeeperReach, medium.personKeeperReach);
  EXPECT_EQ(t.personShotLiftTop, medium.personShotLiftTop);
  EXPECT_EQ(t.tackleOneIn, medium.tackleOneIn);
  // The strongest Medium opponent still runs slower than Hard's.
  EXPECT_LT(rated(medium, {3, 3, 3}).attackSpeed, kDifficultyTable[2].attackSpeed);
}

TEST(TeamRatingTest, ACompetitionsMatchPlaysTheVisitorsRatingAndAFriendlyNone) {
  struct Case {
    const char* kind;
    const char* team;
    TeamRating rating;
  };
  // Germany appears under both kinds, so only the kind explains why its rating drops out in the
  // friendly.
  const Case cases[] = {{"Competition", "Germany", {1, 1, 2}},
                        {"Competition", "EEUU", {0, -1, 0}},
                        {"Competition", "", {}},
                        {"Friendly", "Germany", {}}};
  for (const auto& [kind, team, rating] : cases) {
    // A new engine with settings in memory keeps one case's values out of the next.
    Engine engine(1, SettingsStore::inMemory());
    engine.log().setEcho(false);
    // Stored before the scene loads, because the rating is checked straight after loading, without
    // a tick.
    engine.settings().setString("Visit", team);
    engine.settings().setString("KindCompetition", kind);
    registerScenes(engine);
    ASSERT_TRUE(engine.loadSceneNow("Stadium1"));
    const CoreGame* core = engine.scene().findObjectOfType<CoreGame>();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->computerRating, rating) << kind << " " << team;
    // No difficulty is set, so Medium is the base: Germany's keeper value of 2 makes the reach
    // 1.16 times Medium's.
    EXPECT_FLOAT_EQ(core->tuning().computerKeeperReach, rated(kDifficultyTable[1], rating).computerKeeperReach);
  }
}

}  // namespace
}  // namespace pa
