/*
 * Exercises a knockout cup and a league of eight teams through their draw, results, table, text
 * form and stored state. Competitions are created from a seed, so each test can rebuild the same
 * draw, and progress comes from feeding results to record, which in a cup also appends the next
 * round. The text tests damage one good text in many small ways and expect a refusal with a
 * reason. The store tests then check that the prize and the competition are saved together, and
 * that an unreadable value is set aside rather than lost.
 */
#include "competition/Competition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "TempDir.h"
#include "competition/CompetitionStore.h"
#include "platform/persist/SettingsStore.h"

namespace pa {
namespace {

// Plays every fixture of `c` with a result picked from the fixture's place (home wins, away
// wins and draws in turn; a cup draw goes to the home side on penalties).
void playOut(Competition& c) {
  // Ends when no fixture is left to play. In a cup the list grows while this runs, because
  // recording the last match of a round adds the next one, so the loop asks afresh each time
  // instead of walking the fixtures.
  while (const auto next = c.nextFixture()) {
    const int n = static_cast<int>(*next);
    const int kind = n % 3;
    // Fixture 0 ends 2-1, fixture 1 ends 0-2 and fixture 2 ends 1-1. The away score varies with
    // the place, so fixture 4 ends 0-1 and fixture 7 ends 0-4.
    const int hg = kind == 0 ? 2 : kind == 1 ? 0 : 1;
    const int vg = kind == 0 ? 1 : kind == 1 ? n % 4 + 1 : 1;
    std::optional<std::pair<int, int>> pens;
    // The shoot-out is given just for a level cup match, since record refuses a cup draw without
    // one and a decided match with one.
    if (c.kind == CompetitionKind::Cup && hg == vg) pens = std::pair{5, 4};
    // A refused result leaves playOut at once; going on could offer the same fixture again without
    // end. The calling test itself continues after such a failure.
    ASSERT_TRUE(c.record(*next, hg, vg, pens));
  }
}

// Eight teams make 8 x 7 / 2 = 28 pairs, played as 7 rounds of 4 matches.
TEST(CompetitionTest, TheLeagueMeetsEveryPairOnceAndEveryTeamOnceARound) {
  const Competition c = Competition::create(CompetitionKind::League, 7, "Italy", {1, 2, 3});
  ASSERT_EQ(c.fixtures.size(), 28u);
  std::set<std::pair<int, int>> pairs;
  std::vector<int> homeGames(kCompetitionTeams, 0);
  for (int r = 0; r < kLeagueRounds; ++r) {
    std::set<int> seen;
    for (const Fixture& f : c.fixtures) {
      if (f.round != r) continue;
      // insert reports false in second when the team is already in the set, so a team drawn twice
      // in one round fails here.
      EXPECT_TRUE(seen.insert(f.home).second && seen.insert(f.visit).second) << "round " << r;
      // Putting the smaller number first makes 2-5 and 5-2 the same pair. With 28 fixtures, a
      // return match would leave fewer than 28 entries in the set.
      pairs.insert({std::min(f.home, f.visit), std::max(f.home, f.visit)});
      ++homeGames[static_cast<std::size_t>(f.home)];
      EXPECT_TRUE(std::find(c.stadiums.begin(), c.stadiums.end(), f.stadium) != c.stadiums.end());
    }
    EXPECT_EQ(seen.size(), 8u);
  }
  EXPECT_EQ(pairs.size(), 28u);
  // Seven matches cannot split evenly, so a fair draw gives each team 3 or 4 at home.
  for (int h : homeGames) EXPECT_TRUE(h == 3 || h == 4) << h;
  EXPECT_EQ(c.teams[static_cast<std::size_t>(c.playerTeam)], "Italy");
  // Printed by round, counted from 1, with the table under the last.
  const std::string printed = describeCompetition(c);
  // rfind with start position 0 can match only at the very beginning, so this checks that the text
  // opens with round 1.
  EXPECT_EQ(printed.rfind("Round 1\n", 0), 0u) << printed;
  EXPECT_NE(printed.find("Round 7\n"), std::string::npos);
  EXPECT_EQ(printed.find("Round 8"), std::string::npos);
  // The seed draws the order: another seed, another draw; the same seed, the same one.
  EXPECT_EQ(c, Competition::create(CompetitionKind::League, 7, "Italy", {1, 2, 3}));
  // Only the team order is compared here; a difference elsewhere, such as in the stored seed,
  // would not prove that the draw changed.
  EXPECT_NE(c.teams, Competition::create(CompetitionKind::League, 8, "Italy", {1, 2, 3}).teams);
}

// Follows one cup through 4 + 2 + 1 fixtures. New fixtures are appended, so indexes 0 to 3 are the
// first round, 4 and 5 the semi-finals and 6 the final, and earlier indexes stay valid.
TEST(CompetitionTest, TheCupDrawsEachRoundFromTheWinnersAndPlaysTheFinalOnTheBest) {
  Competition c = Competition::create(CompetitionKind::Cup, 3, "Spain", {1, 2, 3, 5});
  ASSERT_EQ(c.fixtures.size(), 4u);
  for (const Fixture& f : c.fixtures) EXPECT_NE(f.stadium, 5);
  // A cup draw needs a decided shoot-out; a decided match none.
  EXPECT_FALSE(c.record(0, 1, 1));
  // Three more refusals follow: a level shoot-out, a shoot-out after a 2-1 win, and negative
  // goals. None of them marks fixture 0 as played, or the valid result after them would be refused
  // too.
  EXPECT_FALSE(c.record(0, 1, 1, std::pair{3, 3}));
  EXPECT_FALSE(c.record(0, 2, 1, std::pair{3, 2}));
  EXPECT_FALSE(c.record(0, -1, 0));
  ASSERT_TRUE(c.record(0, 1, 1, std::pair{3, 4}));
  EXPECT_FALSE(c.record(0, 2, 0)) << "a fixture is played once";
  ASSERT_TRUE(c.record(1, 2, 0));
  ASSERT_TRUE(c.record(2, 0, 3));
  EXPECT_EQ(c.fixtures.size(), 4u) << "no semi-final before the round is complete";
  ASSERT_TRUE(c.record(3, 1, 0));
  ASSERT_EQ(c.fixtures.size(), 6u);
  // Winners meet in fixture order, the one from the lower index at home: 0 plays 1 and 2 plays 3.
  // Fixture 0 was 1-1 with penalties 3-4, so its visitors go through.
  EXPECT_EQ(c.fixtures[4].home, c.fixtures[0].visit);  // won on penalties
  EXPECT_EQ(c.fixtures[4].visit, c.fixtures[1].home);
  EXPECT_EQ(c.fixtures[5].home, c.fixtures[2].visit);
  EXPECT_EQ(c.fixtures[5].visit, c.fixtures[3].home);
  ASSERT_TRUE(c.record(4, 0, 1));
  ASSERT_TRUE(c.record(5, 2, 2, std::pair{5, 4}));
  ASSERT_EQ(c.fixtures.size(), 7u);
  // Stadium 5, kept out of the first round above, hosts the final. Its sides are traced back to
  // the first round: fixture 4 was won by its visitors, fixture 5 by its home side on penalties.
  EXPECT_EQ(c.fixtures[6].stadium, 5);
  EXPECT_EQ(c.fixtures[6].home, c.fixtures[1].home);
  EXPECT_EQ(c.fixtures[6].visit, c.fixtures[2].visit);
  EXPECT_FALSE(c.finished());
  ASSERT_TRUE(c.record(6, 0, 2));
  EXPECT_TRUE(c.finished());
  EXPECT_EQ(c.champion(), c.fixtures[2].visit);
  EXPECT_FALSE(c.nextFixture());
}

TEST(CompetitionTest, ThePersonsFixtureComesFirstInItsRound) {
  Competition c = Competition::create(CompetitionKind::League, 11, "Brazil", {1});
  const auto mine = c.nextFixture();
  ASSERT_TRUE(mine);
  EXPECT_EQ(c.playerFixture(), mine);
  const Fixture& f = c.fixtures[*mine];
  EXPECT_TRUE(f.home == c.playerTeam || f.visit == c.playerTeam);
  // Once the person's match is recorded, the next one must still come from round 0: the other
  // matches of a round are played before the person's next.
  ASSERT_TRUE(c.record(*mine, 0, 0));
  const auto other = c.nextFixture();
  ASSERT_TRUE(other);
  EXPECT_EQ(c.fixtures[*other].round, 0);
  EXPECT_NE(*other, *mine);
}

// One small league: the results to record and the team numbers expected in the first four rows,
// best first.
struct TableCase {
  const char* what;
  std::vector<std::array<int, 4>> results;  // home, visit, home goals, visit goals
  std::vector<int> topFour;
};

// In the points case team 1 has 3 points, teams 2 and 3 have 1 each, and idle team 4 comes ahead
// of beaten team 0. Sides level on everything are expected in team number order. Head to head is
// tried both ways, because with a single case the team number alone could give the right answer.
TEST(CompetitionTest, TheTableRanksByPointsThenDifferenceThenGoalsThenHeadToHead) {
  // Teams that never played (0 points, nothing scored) stand above those who lost.
  const std::vector<TableCase> cases = {
      {"points", {{0, 1, 0, 1}, {2, 3, 1, 1}}, {1, 2, 3, 4}},
      {"difference before goals", {{0, 1, 3, 2}, {2, 3, 2, 0}}, {2, 0, 4, 5}},
      {"goals when the difference is level", {{0, 1, 3, 2}, {2, 3, 1, 0}}, {0, 2, 4, 5}},
      // 1 and 2 level on points, difference and goals: the one who won their game is above.
      {"head to head", {{1, 2, 0, 1}, {1, 3, 1, 0}, {0, 2, 1, 0}}, {0, 2, 1, 4}},
      {"head to head, the other way", {{2, 1, 0, 1}, {2, 3, 1, 0}, {0, 1, 1, 0}}, {0, 1, 2, 4}},
  };
  for (const TableCase& tc : cases) {
    Competition c = Competition::create(CompetitionKind::League, 1, "Italy", {1});
    // The drawn fixtures are replaced by the case's own, so that nothing but its results counts in
    // the table.
    c.fixtures.clear();
    for (const auto& r : tc.results) {
      Fixture f;
      f.home = r[0];
      f.visit = r[1];
      c.fixtures.push_back(f);
      ASSERT_TRUE(c.record(c.fixtures.size() - 1, r[2], r[3]));
    }
    const auto table = c.table();
    std::vector<int> top;
    for (std::size_t i = 0; i < 4; ++i) top.push_back(table[i].team);
    EXPECT_EQ(top, tc.topFour) << tc.what;
  }
  Competition c = Competition::create(CompetitionKind::League, 1, "Italy", {1});
  // Keeps one fixture, leaving six teams idle. A 3-1 win puts the home side first with 3 points
  // and the visitors last at -2, below the idle teams.
  c.fixtures.resize(1);
  const Fixture f = c.fixtures[0];
  ASSERT_TRUE(c.record(0, 3, 1));
  const auto table = c.table();
  const TableRow& w = table.front();
  EXPECT_EQ(w.team, f.home);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((std::array{w.played, w.won, w.drawn, w.lost, w.goalsFor, w.goalsAgainst, w.difference(), w.points()}),
            (std::array{1, 1, 0, 0, 3, 1, 2, 3}));
  const TableRow& l = table.back();
  EXPECT_EQ(l.team, f.visit);
  EXPECT_EQ((std::array{l.played, l.lost, l.difference(), l.points()}), (std::array{1, 1, -2, 0}));
}

TEST(CompetitionTest, ItsTextReadsBackAndADamagedTextIsRefusedWithWhy) {
  for (const CompetitionKind kind : {CompetitionKind::Cup, CompetitionKind::League}) {
    Competition c = Competition::create(kind, 42, "France", {1, 2, 3});
    // Five results take the cup past its four opening matches into the semi-finals, so the text
    // holds two rounds, played and unplayed fixtures and shoot-outs. Results alternate between 0-1
    // and 1-1, the cup draws going 4-2 on penalties.
    for (int i = 0; i < 5; ++i) {
      const auto n = c.nextFixture();
      ASSERT_TRUE(n);
      ASSERT_TRUE(c.record(*n, i % 2, 1,
                           kind == CompetitionKind::Cup && i % 2 == 1 ? std::optional{std::pair{4, 2}} : std::nullopt));
    }
    std::string error;
    const auto back = Competition::fromText(c.toText(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, c);
  }
  Competition c = Competition::create(CompetitionKind::Cup, 42, "France", {1, 2, 3});
  ASSERT_TRUE(c.record(0, 2, 1));
  const std::string good = c.toText();
  // Replaces the first occurrence of a piece of the good text. A piece that is not found fails the
  // test, as the case would otherwise try an undamaged text; the guard also keeps replace from
  // throwing on npos.
  auto swapped = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const auto at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
  };
  // Rebuilds a fixture's line as the text writes it. The tail holds played, home goals, visiting
  // goals, whether there was a shoot-out, and its two scores, so the recorded 2-1 is "1 2 1 0 0
  // 0".
  auto line = [&](const Fixture& f, const std::string& tail) {
    return "fixture 0 " + std::to_string(f.home) + " " + std::to_string(f.visit) + " " + std::to_string(f.stadium) +
           " " + tail;
  };
  const std::string firstFixture = line(c.fixtures[0], "1 2 1 0 0 0");
  const std::string secondFixture = line(c.fixtures[1], "0 0 0 0 0 0");
  // Each entry damages the good text in one way, so a refusal can be tied to one rule. Some are
  // well formed but contradict the rest, such as a 1-1 cup match without a shoot-out or goals in
  // an unplayed fixture.
  const std::vector<std::pair<const char*, std::string>> bad = {
      {"empty", ""},
      {"another version", swapped("competition 1", "competition 2")},
      {"unknown kind", swapped("kind cup", "kind friendly")},
      {"seed not a number", swapped("seed 42", "seed 4x2")},
      {"player out of range", swapped("player " + std::to_string(c.playerTeam), "player 8")},
      {"stadium out of range", swapped("stadiums 1 2 3", "stadiums 1 2 9")},
      {"stadiums not as drawn", swapped("stadiums 1 2 3", "stadiums 1 1 3")},
      {"fame paid before the end", swapped("fame 0", "fame 1")},
      {"a team missing", swapped("teams " + c.teams[0], "teams")},
      {"a cup draw with no shoot-out", swapped(firstFixture, line(c.fixtures[0], "1 1 1 0 0 0"))},
      {"a shoot-out after a win", swapped(firstFixture, line(c.fixtures[0], "1 2 1 1 4 3"))},
      {"a fixture not drawn", swapped(firstFixture, "fixture 0 7 6 1 0 0 0 0 0 0")},
      {"goals in a fixture not played", swapped(secondFixture, line(c.fixtures[1], "0 2 0 0 0 0"))},
      {"a shoot-out in a fixture not played", swapped(secondFixture, line(c.fixtures[1], "0 0 0 1 0 0"))},
      {"a line that is no fixture", good + "x\n"},
      {"a fixture too many", good + "fixture 0 0 1 1 0 0 0 0 0 0\n"},
      {"a fixture missing", good.substr(0, good.rfind("fixture"))},
      {"a field too many", swapped(firstFixture, firstFixture + " 7")},
      {"negative goals", swapped(firstFixture, line(c.fixtures[0], "1 -2 1 0 0 0"))},
  };
  for (const auto& [what, text] : bad) {
    std::string error;
    EXPECT_FALSE(Competition::fromText(text, error)) << what;
    // A refusal must also say why; the string starts empty for each case, so a reason left by an
    // earlier one cannot count.
    EXPECT_FALSE(error.empty()) << what;
  }
}

TEST(CompetitionStoreTest, AWinPaysItsFameOnceWithTheResultThatWonIt) {
  auto store = SettingsStore::inMemory();
  store->setInt("fame", 40);
  for (const CompetitionKind kind : {CompetitionKind::Cup, CompetitionKind::League}) {
    // Seeds until the person's team wins under playOut's results.
    bool won = false;
    // Stops at the first seed whose champion is the person's team. The check after the loop
    // matters: with no such seed, none of the payment checks would have run.
    for (std::uint64_t seed = 1; seed < 60 && !won; ++seed) {
      Competition c = Competition::create(kind, seed, "Italy", {1});
      playOut(c);
      won = c.champion() == c.playerTeam;
      if (!won) {
        EXPECT_EQ(competitionFame(c), 0);
        continue;
      }
      // Read again for each kind, because the cup's prize is already in the store when the
      // league's turn comes.
      const std::int32_t before = store->getInt("fame");
      saveCompetition(*store, c);
      EXPECT_TRUE(c.famePaid);
      EXPECT_EQ(store->getInt("fame"), before + (kind == CompetitionKind::Cup ? kCupFame : kLeagueFame));
      saveCompetition(*store, c);
      // The second save adds nothing, as famePaid is already set. competitionFame still returns
      // the prize after payment, so the expected total is one prize above the earlier value.
      EXPECT_EQ(store->getInt("fame"), before + competitionFame(c)) << "paid twice";
      const auto loaded = loadCompetition(*store);
      ASSERT_TRUE(loaded.competition);
      // The mark is stored with the competition, so loading it and saving again does not look like
      // a new win.
      EXPECT_TRUE(loaded.competition->famePaid);
    }
    EXPECT_TRUE(won);
  }
}

TEST(CompetitionStoreTest, AnUnreadableCompetitionIsMovedAsideWithItsBytesAndThePlayerTold) {
  test::TempDir dir("pa-competition");
  // Starts with proper lines and then breaks off into one that does not belong, so the value is
  // present but cannot be parsed.
  const std::string bytes = "competition 1\nkind cup\nseed 5\ngarbage\n";
  {
    // The inner block closes this store before the directory is opened again, so the load below
    // works from what was written to disk.
    auto store = SettingsStore::openDirectory(dir.path.string());
    store->setString(kCompetitionKey, bytes);
    store->setInt("fame", 70);
  }
  auto store = SettingsStore::openDirectory(dir.path.string());
  const CompetitionLoad load = loadCompetition(*store);
  EXPECT_FALSE(load.competition);
  EXPECT_NE(load.damaged.find("could not be read"), std::string::npos) << load.damaged;
  ASSERT_FALSE(load.asidePath.empty());
  EXPECT_NE(load.damaged.find(load.asidePath), std::string::npos);
  // Opened in binary so that no line-end conversion can hide a changed byte.
  std::ifstream aside(load.asidePath, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), bytes);
  EXPECT_EQ(std::filesystem::path(load.asidePath).parent_path(), dir.path);
  // The key is emptied, the rest of the store kept; the next load finds nothing under way.
  EXPECT_EQ(store->getInt("fame"), 70);
  EXPECT_TRUE(loadCompetition(*store).damaged.empty());
  EXPECT_FALSE(loadCompetition(*store).competition);
  // A second damaged value on the same second gets a name of its own.
  store->setInt(kCompetitionKey, 3);
  // The key now holds a number instead of text, which counts as damaged as well. The first aside
  // file must not be overwritten by the second.
  const CompetitionLoad again = loadCompetition(*store);
  EXPECT_FALSE(again.asidePath.empty());
  EXPECT_NE(again.asidePath, load.asidePath);
}

}  // namespace
}  // namespace pa
