#pragma once
// The person's competition match under way, an engine service between the COMPETITIONS screen,
// the match and the shoot-out.
#include <cstddef>
#include <optional>
#include <utility>

namespace pa {

class Engine;

// "KindCompetition" of a competition's match (the person's or one the engine plays): its
// visitors play by their team's rating; a friendly's do not.
inline constexpr const char* kCompetitionMatch = "Competition";

// The person's match under way, kept for the run of the game (not in the store: a match that
// never came back leaves the competition as it was before it).
struct CompetitionSession {
  std::size_t fixture = 0;
  bool played = false;  // the match reached its result
  int personGoals = 0;  // the person's side sat in the home seat
  int otherGoals = 0;
  std::optional<std::pair<int, int>> penalties;  // the person's first
  static CompetitionSession* of(Engine& engine);
  static void start(Engine& engine, std::size_t fixture);
  static void end(Engine& engine);
  // Out of any competition: no session, and "KindCompetition" back to "Friendly" if a
  // competition's match left it set (a game closed during one).
  static void leave(Engine& engine);
};

}  // namespace pa
