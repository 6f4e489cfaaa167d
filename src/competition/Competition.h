#pragma once
// A cup or a league of the eight national teams as plain data: its seed, the teams in their
// draw order, the fixtures with their stadiums and results. The cup's next round is drawn from
// the winners as a round completes; the league's seven rounds are all known from the start.
// The text form is what the store keeps; reading it back checks every field.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pa {

enum class CompetitionKind : std::int32_t { Cup = 0, League = 1 };

inline constexpr int kCompetitionTeams = 8;
// Cup: quarter-finals, semi-finals, final. League: every team once, four fixtures a round.
inline constexpr int kCupRounds = 3;
inline constexpr int kLeagueRounds = kCompetitionTeams - 1;
// No match or shoot-out of ours comes near this many goals a side: a record beyond it is damaged.
inline constexpr int kMostGoals = 99;
// Points of a league result.
inline constexpr int kPointsWin = 3;
inline constexpr int kPointsDraw = 1;

struct Fixture {
  int round = 0;  // 0-based
  int home = 0;   // team indexes into Competition::teams
  int visit = 0;
  int stadium = 1;  // 1..5, the stadium's number
  bool played = false;
  int homeGoals = 0;
  int visitGoals = 0;
  // A drawn cup tie is settled by a shoot-out: its goals (equal goals never end one).
  bool penalties = false;
  int homePenalties = 0;
  int visitPenalties = 0;
  // The winner of a played cup tie (the home side on a league draw, which has none: check
  // `decided()` first).
  bool decided() const { return played && (homeGoals != visitGoals || (penalties && homePenalties != visitPenalties)); }
  int winner() const;
  bool operator==(const Fixture&) const = default;
};

struct TableRow {
  int team = 0;
  int played = 0, won = 0, drawn = 0, lost = 0, goalsFor = 0, goalsAgainst = 0;
  int difference() const { return goalsFor - goalsAgainst; }
  int points() const { return won * kPointsWin + drawn * kPointsDraw; }
};

struct Competition {
  CompetitionKind kind = CompetitionKind::Cup;
  std::uint64_t seed = 1;
  int playerTeam = 0;              // the person's team, an index into `teams`
  std::vector<std::string> teams;  // the eight names, in draw order
  std::vector<int> stadiums;       // the stadiums unlocked when it began, best last
  std::vector<Fixture> fixtures;   // in round order, each round's fixtures in draw order
  // Fame paid for winning it (paid once, with the result that won it).
  bool famePaid = false;

  // A new competition: the teams drawn by `seed`, the first round (cup) or every round (league)
  // on `stadiums` (1..5, at least one, best last).
  static Competition create(CompetitionKind kind, std::uint64_t seed, const std::string& playerTeam,
                            const std::vector<int>& stadiums);

  int rounds() const { return kind == CompetitionKind::Cup ? kCupRounds : kLeagueRounds; }
  // The first round with a fixture left to play; rounds() when it is over.
  int currentRound() const;
  bool finished() const { return currentRound() >= rounds(); }
  // The fixture of the round under way that the person plays, if the person is still in it.
  std::optional<std::size_t> playerFixture() const;
  // The fixture of the current round left to play that comes first: the person's own first,
  // then the others in draw order.
  std::optional<std::size_t> nextFixture() const;
  // Records a result and, in a cup, draws the next round once this one is complete. The fixture
  // must be unplayed; a cup draw must come with a decided shoot-out.
  bool record(std::size_t fixture, int homeGoals, int visitGoals, std::optional<std::pair<int, int>> penalties = {});
  // The league table, best first: points, then difference, then goals scored, then the points
  // of the games among the teams still level, then the draw order.
  std::vector<TableRow> table() const;
  // The champion once finished (cup: the final's winner; league: the table's top).
  std::optional<int> champion() const;
  // Each fixture's own seed: the same competition plays the same matches.
  std::uint64_t fixtureSeed(std::size_t fixture) const;

  std::string toText() const;
  // The competition a text holds, or nothing with why in `error` (a field out of range, a
  // fixture that could not be, a result in a fixture not played).
  static std::optional<Competition> fromText(const std::string& text, std::string& error);
  bool operator==(const Competition&) const = default;
};

// One fixture as a line ("France 2-1 Italy", "Spain 1-1 Brazil (4-3 pens)", "Spain v Brazil").
std::string fixtureLine(const Competition& c, const Fixture& f);
// The bracket by round, or the table with its columns, as the headless run prints them.
std::string describeCompetition(const Competition& c);

}  // namespace pa
