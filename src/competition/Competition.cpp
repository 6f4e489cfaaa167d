/*
 * Draws a competition from a seed, takes results one by one and turns the state into text and
 * back. Everything drawn depends on the seed, the player's team and the stadium list, so loading
 * can repeat the draw and replay the stored results instead of believing the stored fixtures.
 * Fixtures are appended in round order, and the search for the current round, the cup's champion
 * and the printed headings all rely on that. Recording a result is what makes a cup grow: the last
 * result of a round adds the next round's fixtures.
 */
#include "competition/Competition.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>

#include "platform/core/Random.h"
#include "scenes/Teams.h"

namespace pa {

namespace {

constexpr int kTextVersion = 1;

// Mixes a number so that neighbouring inputs give unrelated outputs; each step can be reversed, so
// different inputs never give the same output. The unsigned arithmetic wraps by design. The draw
// starts from this value, so changing a constant changes the draw and stored competitions would no
// longer load.
std::uint64_t splitmix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// The stadium of a fixture before the final: the unlocked ones in turn, the best kept for the
// final when there is another.
int earlyStadium(const std::vector<int>& stadiums, std::size_t n) {
  // With stadiums {1, 2, 4} the pool is 2, so fixtures 0, 1, 2 get 1, 2, 1 and 4 waits for the
  // final. A single stadium keeps a pool of 1, which also avoids a division by zero. The list must
  // not be empty.
  const std::size_t pool = stadiums.size() > 1 ? stadiums.size() - 1 : 1;
  return stadiums[n % pool];
}

// Pairs neighbours in `sides`, the first of each pair at home: eight sides give four fixtures,
// four give two, two give the final. The order of `sides` is therefore the bracket.
void addCupRound(Competition& c, int round, const std::vector<int>& sides) {
  const bool final = round == kCupRounds - 1;
  for (std::size_t i = 0; i + 1 < sides.size(); i += 2) {
    Fixture f;
    f.round = round;
    f.home = sides[i];
    f.visit = sides[i + 1];
    // The count of all fixtures so far picks the stadium, so the semi-finals carry on the turn
    // where the quarter-finals left it.
    f.stadium = final ? c.stadiums.back() : earlyStadium(c.stadiums, c.fixtures.size());
    c.fixtures.push_back(f);
  }
}

// Seven rounds in which each team meets every other once: one team stays put while the others
// turn round it; the fixed team's side alternates by round and the others' by their place in the
// ring, so every team is at home three or four times.
void addLeagueRounds(Competition& c) {
  // The ring holds teams 0 to 6 and team 7 is the fixed one. Round 0 gives 0-7, 6-1, 2-5, 4-3,
  // home side first.
  std::vector<int> ring(kCompetitionTeams - 1);
  for (int i = 0; i < kCompetitionTeams - 1; ++i) ring[static_cast<std::size_t>(i)] = i;
  const int fixed = kCompetitionTeams - 1;
  for (int r = 0; r < kLeagueRounds; ++r) {
    std::vector<std::pair<int, int>> pairs;
    pairs.push_back(r % 2 == 0 ? std::pair{ring[0], fixed} : std::pair{fixed, ring[0]});
    // Pairs the ring from both ends inwards, leaving out place 0, which met the fixed team above.
    for (std::size_t k = 1; k < kCompetitionTeams / 2; ++k) {
      const int a = ring[k];
      const int b = ring[ring.size() - k];
      pairs.push_back(k % 2 == 0 ? std::pair{a, b} : std::pair{b, a});
    }
    for (const auto& [home, visit] : pairs) {
      Fixture f;
      f.round = r;
      f.home = home;
      f.visit = visit;
      // Unlike the cup, the league uses the whole list in turn, with no stadium held back.
      f.stadium = c.stadiums[c.fixtures.size() % c.stadiums.size()];
      c.fixtures.push_back(f);
    }
    // The last team moves to the front: 0..6 becomes 6, 0, 1, 2, 3, 4, 5, so round 1 starts with
    // 7-6.
    std::rotate(ring.begin(), ring.end() - 1, ring.end());
  }
}

const char* kindName(CompetitionKind k) {
  return k == CompetitionKind::Cup ? "cup" : "league";
}

// Takes one word and accepts it only if all of it is a number within lo..hi; "3x" fails because
// parsing stops before the end. `out` may have changed even when the result is false, so callers
// use it only after success.
bool readInt(std::istringstream& in, long long lo, long long hi, long long& out) {
  std::string word;
  if (!(in >> word)) return false;
  const auto r = std::from_chars(word.data(), word.data() + word.size(), out);
  return r.ec == std::errc() && r.ptr == word.data() + word.size() && out >= lo && out <= hi;
}

}  // namespace

int Fixture::winner() const {
  if (homeGoals != visitGoals) return homeGoals > visitGoals ? home : visit;
  return homePenalties >= visitPenalties ? home : visit;
}

Competition Competition::create(CompetitionKind kind, std::uint64_t seed, const std::string& playerTeam,
                                const std::vector<int>& stadiums) {
  Competition c;
  c.kind = kind;
  c.seed = seed;
  for (const char* n : kTeamNames) c.teams.emplace_back(n);
  // The shuffle starts from the fixed order of kTeamNames, so the same seed gives the same draw
  // each time. fromText depends on this.
  Random draw(splitmix(seed));
  for (int i = kCompetitionTeams - 1; i > 0; --i)
    std::swap(c.teams[static_cast<std::size_t>(i)], c.teams[static_cast<std::size_t>(draw.range(0, i + 1))]);
  // The player's index is looked up after the shuffle because it refers to the draw order. A name
  // that matches no team leaves it at 0.
  for (int i = 0; i < kCompetitionTeams; ++i) {
    if (c.teams[static_cast<std::size_t>(i)] == playerTeam) c.playerTeam = i;
  }
  // Drops numbers outside 1..5 and repeats while keeping the order: {2, 2, 7, 4} becomes {2, 4}.
  // The last one left hosts the cup final.
  for (int s : stadiums) {
    if (s >= 1 && s <= 5 && std::find(c.stadiums.begin(), c.stadiums.end(), s) == c.stadiums.end())
      c.stadiums.push_back(s);
  }
  // The fixture builders take the last stadium and divide by the list's size, so it must hold at
  // least one before they run.
  if (c.stadiums.empty()) c.stadiums.push_back(1);
  if (kind == CompetitionKind::Cup) {
    std::vector<int> all(kCompetitionTeams);
    for (int i = 0; i < kCompetitionTeams; ++i) all[static_cast<std::size_t>(i)] = i;
    addCupRound(c, 0, all);
  } else {
    addLeagueRounds(c);
  }
  return c;
}

int Competition::currentRound() const {
  for (const Fixture& f : fixtures) {
    if (!f.played) return f.round;
  }
  // A cup whose last round is complete but not the final has its next round drawn already.
  return rounds();
}

// The fixture returned may already be played, while others of the round are still open. Nothing is
// returned for a team knocked out of the cup or once the competition is over, as no fixture has
// the round number rounds().
std::optional<std::size_t> Competition::playerFixture() const {
  const int round = currentRound();
  for (std::size_t i = 0; i < fixtures.size(); ++i) {
    const Fixture& f = fixtures[i];
    if (f.round == round && (f.home == playerTeam || f.visit == playerTeam)) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> Competition::nextFixture() const {
  if (const auto p = playerFixture(); p && !fixtures[*p].played) return p;
  const int round = currentRound();
  for (std::size_t i = 0; i < fixtures.size(); ++i) {
    if (fixtures[i].round == round && !fixtures[i].played) return i;
  }
  return std::nullopt;
}

// All checks come before the first change, so a refused result leaves the competition as it was.
// In a cup, 1-1 needs a shoot-out such as 4-3, and 2-1 must come without one; a league result
// never takes one.
bool Competition::record(std::size_t index, int homeGoals, int visitGoals, std::optional<std::pair<int, int>> pens) {
  if (index >= fixtures.size() || fixtures[index].played) return false;
  if (homeGoals < 0 || visitGoals < 0 || homeGoals > kMostGoals || visitGoals > kMostGoals) return false;
  const bool cupDraw = kind == CompetitionKind::Cup && homeGoals == visitGoals;
  if (cupDraw != pens.has_value()) return false;
  if (pens && (pens->first < 0 || pens->second < 0 || pens->first > kMostGoals || pens->second > kMostGoals ||
               pens->first == pens->second)) {
    return false;
  }
  Fixture& f = fixtures[index];
  f.played = true;
  f.homeGoals = homeGoals;
  f.visitGoals = visitGoals;
  f.penalties = pens.has_value();
  f.homePenalties = pens ? pens->first : 0;
  f.visitPenalties = pens ? pens->second : 0;
  if (kind != CompetitionKind::Cup) return true;
  // The round is copied because adding fixtures below may move the vector's storage and leave `f`
  // dangling.
  const int round = f.round;
  std::vector<int> winners;
  // Winners are gathered in draw order, whatever order the results came in, so the winners of the
  // first two ties meet next. One unplayed tie ends the call early. A fixture is recorded only
  // once, so a round completes, and the next is drawn, only once.
  for (const Fixture& g : fixtures) {
    if (g.round != round) continue;
    if (!g.played) return true;
    winners.push_back(g.winner());
  }
  if (round + 1 < kCupRounds) addCupRound(*this, round + 1, winners);
  return true;
}

std::vector<TableRow> Competition::table() const {
  std::vector<TableRow> rows(static_cast<std::size_t>(kCompetitionTeams));
  for (int i = 0; i < kCompetitionTeams; ++i) rows[static_cast<std::size_t>(i)].team = i;
  // Points a team took off the others of `among` (a level group).
  auto headToHead = [&](int team, const std::vector<int>& among) {
    // Matches against teams outside the level group are skipped, as are unplayed ones.
    int points = 0;
    for (const Fixture& f : fixtures) {
      if (!f.played || (f.home != team && f.visit != team)) continue;
      const int other = f.home == team ? f.visit : f.home;
      if (std::find(among.begin(), among.end(), other) == among.end()) continue;
      const int mine = f.home == team ? f.homeGoals : f.visitGoals;
      const int theirs = f.home == team ? f.visitGoals : f.homeGoals;
      points += mine > theirs ? kPointsWin : mine == theirs ? kPointsDraw : 0;
    }
    return points;
  };
  for (const Fixture& f : fixtures) {
    if (!f.played) continue;
    TableRow& h = rows[static_cast<std::size_t>(f.home)];
    TableRow& v = rows[static_cast<std::size_t>(f.visit)];
    ++h.played;
    ++v.played;
    h.goalsFor += f.homeGoals;
    h.goalsAgainst += f.visitGoals;
    v.goalsFor += f.visitGoals;
    v.goalsAgainst += f.homeGoals;
    if (f.homeGoals > f.visitGoals) {
      ++h.won;
      ++v.lost;
    } else if (f.homeGoals < f.visitGoals) {
      ++v.won;
      ++h.lost;
    } else {
      ++h.drawn;
      ++v.drawn;
    }
  }
  // Tuples compare from left to right, so goal difference counts only when points are equal, and
  // goals scored only when both are.
  auto key = [](const TableRow& r) { return std::tuple{r.points(), r.difference(), r.goalsFor}; };
  std::stable_sort(rows.begin(), rows.end(), [&](const TableRow& a, const TableRow& b) { return key(a) > key(b); });
  // Walks over runs of rows with equal keys; a run of one needs no further order.
  for (std::size_t start = 0; start < rows.size();) {
    std::size_t end = start + 1;
    while (end < rows.size() && key(rows[end]) == key(rows[start])) ++end;
    if (end - start > 1) {
      std::vector<int> group;
      for (std::size_t i = start; i < end; ++i) group.push_back(rows[i].team);
      std::map<int, int> h2h;
      // Head-to-head points are worked out for the whole group before it is sorted. If A beat B, B
      // beat C and C beat A, each has 3 and the draw order decides.
      for (int t : group) h2h[t] = headToHead(t, group);
      std::stable_sort(rows.begin() + static_cast<std::ptrdiff_t>(start),
                       rows.begin() + static_cast<std::ptrdiff_t>(end), [&](const TableRow& a, const TableRow& b) {
                         if (h2h[a.team] != h2h[b.team]) return h2h[a.team] > h2h[b.team];
                         return a.team < b.team;
                       });
    }
    start = end;
  }
  return rows;
}

std::optional<int> Competition::champion() const {
  if (!finished()) return std::nullopt;
  if (kind == CompetitionKind::League) return table().front().team;
  // The final is the last fixture added, so it stands at the back.
  return fixtures.back().winner();
}

std::uint64_t Competition::fixtureSeed(std::size_t fixture) const {
  // The index is mixed before it meets the competition's seed, and the result is mixed again. Two
  // fixtures of one competition never share a seed.
  return splitmix(seed ^ splitmix(static_cast<std::uint64_t>(fixture) + 1));
}

// Writes the lines in the order fromText reads them, so both must change together. Team names are
// separated by spaces and read back word by word, so a name must not contain one.
std::string Competition::toText() const {
  std::ostringstream o;
  o << "competition " << kTextVersion << "\nkind " << kindName(kind) << "\nseed " << seed << "\nplayer " << playerTeam
    << "\nteams";
  for (const auto& t : teams) o << ' ' << t;
  o << "\nstadiums";
  for (int s : stadiums) o << ' ' << s;
  o << "\nfame " << (famePaid ? 1 : 0) << '\n';
  for (const Fixture& f : fixtures) {
    // A cup tie drawn 1-1 and won 4-3 on penalties reads "fixture 0 2 3 1 1 1 1 1 4 3": round,
    // home, visitor, stadium, played, goals, shoot-out flag, its goals.
    o << "fixture " << f.round << ' ' << f.home << ' ' << f.visit << ' ' << f.stadium << ' ' << (f.played ? 1 : 0)
      << ' ' << f.homeGoals << ' ' << f.visitGoals << ' ' << (f.penalties ? 1 : 0) << ' ' << f.homePenalties << ' '
      << f.visitPenalties << '\n';
  }
  return o.str();
}

std::optional<Competition> Competition::fromText(const std::string& text, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  // Moves to the next line, checks its first word and leaves `in` at the values behind it. The
  // calls must follow the order of the lines.
  auto field = [&](const char* name, std::istringstream& in) {
    if (!std::getline(lines, line)) return false;
    // Reading the previous line to its end left the stream in an end state; without clearing it,
    // each later read would fail.
    in.clear();
    in.str(line);
    std::string word;
    return in >> word && word == name;
  };
  std::istringstream in;
  long long v = 0;
  if (!field("competition", in) || !readInt(in, kTextVersion, kTextVersion, v)) {
    error = "it is not a competition of this version";
    return std::nullopt;
  }
  std::string kind;
  if (!field("kind", in) || !(in >> kind) || (kind != "cup" && kind != "league")) {
    error = "its kind is neither cup nor league";
    return std::nullopt;
  }
  std::uint64_t seed = 0;
  {
    std::string word;
    if (!field("seed", in) || !(in >> word) ||
        std::from_chars(word.data(), word.data() + word.size(), seed).ptr != word.data() + word.size()) {
      error = "its seed is no number";
      return std::nullopt;
    }
  }
  if (!field("player", in) || !readInt(in, 0, kCompetitionTeams - 1, v)) {
    error = "the player's team is out of range";
    return std::nullopt;
  }
  const int player = static_cast<int>(v);
  std::vector<std::string> teams;
  if (!field("teams", in)) {
    error = "it names no teams";
    return std::nullopt;
  }
  for (std::string t; in >> t;) teams.push_back(t);
  std::vector<int> stadiums;
  if (!field("stadiums", in)) {
    error = "it names no stadiums";
    return std::nullopt;
  }
  // Spaces are skipped before the end is tested, so a trailing space is not taken for a missing
  // number. An empty list passes here but fails the last comparison, since create puts in stadium
  // 1.
  for (in >> std::ws; !in.eof(); in >> std::ws) {
    if (!readInt(in, 1, 5, v)) {
      error = "a stadium is out of range";
      return std::nullopt;
    }
    stadiums.push_back(static_cast<int>(v));
  }
  if (!field("fame", in) || !readInt(in, 0, 1, v)) {
    error = "its fame line is damaged";
    return std::nullopt;
  }
  const bool famePaid = v == 1;
  // The competition is made again from its seed and its results are recorded into it in turn:
  // a fixture that could not be (a team twice in a round, a round drawn from the wrong winners,
  // a result that no match could give) makes the two differ.
  if (teams.size() != kTeamNames.size() || teams.empty()) {
    error = "it does not name the eight teams";
    return std::nullopt;
  }
  Competition c = create(kind == "cup" ? CompetitionKind::Cup : CompetitionKind::League, seed,
                         teams[static_cast<std::size_t>(player)], stadiums);
  c.famePaid = famePaid;
  std::size_t index = 0;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    std::istringstream f(line);
    std::string word;
    long long n[10] = {};
    const long long hi[10] = {
        kLeagueRounds, kCompetitionTeams - 1, kCompetitionTeams - 1, 5, 1, kMostGoals, kMostGoals, 1, kMostGoals,
        kMostGoals};
    bool ok = f >> word && word == "fixture";
    // Stops at the first bad number, so a short line fails as well as one out of range; a word
    // left over after the tenth fails below.
    for (int k = 0; ok && k < 10; ++k) ok = readInt(f, 0, hi[k], n[k]);
    if (!ok || f >> word) {
      error = "fixture " + std::to_string(index + 1) + " is damaged";
      return std::nullopt;
    }
    // The result is recorded before the line is compared, because the last quarter-final's result
    // creates the semi-finals that the next lines are checked against. An unplayed line records
    // nothing.
    const bool recorded =
        n[4] == 0 ||
        c.record(
            index, static_cast<int>(n[5]), static_cast<int>(n[6]),
            n[7] ? std::optional<std::pair<int, int>>{{static_cast<int>(n[8]), static_cast<int>(n[9])}} : std::nullopt);
    // The index check catches an unplayed line beyond the fixtures drawn so far, such as a
    // semi-final while a quarter-final is open.
    if (!recorded || index >= c.fixtures.size()) {
      error = "fixture " + std::to_string(index + 1) + " could not have been played";
      return std::nullopt;
    }
    // Taken only after recording, which can move the fixtures in memory.
    const Fixture& made = c.fixtures[index];
    if (made.round != n[0] || made.home != n[1] || made.visit != n[2] || made.stadium != n[3] ||
        (n[4] == 0 && (n[5] || n[6] || n[7] || n[8] || n[9]))) {
      error = "fixture " + std::to_string(index + 1) + " is not the one drawn";
      return std::nullopt;
    }
    ++index;
  }
  // Catches what single lines can't show: missing fixtures at the end, teams in an order this seed
  // does not draw, repeated stadiums, and fame marked as paid before the end.
  if (index != c.fixtures.size() || c.teams != teams || c.stadiums != stadiums || (famePaid && !c.finished())) {
    error = "its fixtures are not those drawn";
    return std::nullopt;
  }
  return c;
}

std::string fixtureLine(const Competition& c, const Fixture& f) {
  const std::string& home = c.teams[static_cast<std::size_t>(f.home)];
  const std::string& visit = c.teams[static_cast<std::size_t>(f.visit)];
  if (!f.played) return home + " v " + visit;
  std::string s = home + " " + std::to_string(f.homeGoals) + "-" + std::to_string(f.visitGoals) + " " + visit;
  if (f.penalties) s += " (" + std::to_string(f.homePenalties) + "-" + std::to_string(f.visitPenalties) + " pens)";
  return s;
}

std::string describeCompetition(const Competition& c) {
  static constexpr const char* kCupRoundNames[] = {"Quarter-finals", "Semi-finals", "Final"};
  std::ostringstream o;
  // Starts below any real round so that round 0 gets its heading too.
  int round = -1;
  for (const Fixture& f : c.fixtures) {
    if (f.round != round) {
      round = f.round;
      if (c.kind == CompetitionKind::Cup) {
        o << kCupRoundNames[round] << '\n';
      } else {
        o << "Round " << round + 1 << '\n';
      }
    }
    o << "  " << fixtureLine(c, f) << '\n';
  }
  if (c.kind == CompetitionKind::League) {
    char buf[128];
    // The column widths match those of the rows below; change both together. snprintf cuts a line
    // too long for the buffer instead of writing past it.
    std::snprintf(buf, sizeof buf, "%-2s %-10s %2s %2s %2s %2s %3s %3s %4s %3s\n", "", "Team", "P", "W", "D", "L", "GF",
                  "GA", "GD", "Pts");
    o << buf;
    int place = 0;
    for (const TableRow& r : c.table()) {
      // The plus flag gives the goal difference a sign, so 3 prints as +3 and level as +0.
      std::snprintf(buf, sizeof buf, "%-2d %-10s %2d %2d %2d %2d %3d %3d %+4d %3d\n", ++place,
                    c.teams[static_cast<std::size_t>(r.team)].c_str(), r.played, r.won, r.drawn, r.lost, r.goalsFor,
                    r.goalsAgainst, r.difference(), r.points());
      o << buf;
    }
  }
  // Prints nothing while fixtures are still to be played.
  if (const auto champ = c.champion()) o << "Winner: " << c.teams[static_cast<std::size_t>(*champ)] << '\n';
  return o.str();
}

}  // namespace pa
