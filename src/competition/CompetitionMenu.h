#pragma once
// The COMPETITIONS screen: start a CUP or a LEAGUE (then pick a team) or CONTINUE the one under
// way; the bracket or the table, the person's next fixture and the round's other results; PLAY
// loads the person's match, and when it comes back (through a shoot-out if a cup tie was
// drawn) its result is stored and the round's other fixtures are played by the engine, one a
// frame under a progress bar, each stored as it ends. Keys as in the other menus: the
// directions choose, shoot (or Enter) takes, Escape or Backspace goes back; the screen's
// buttons do the same by touch or mouse. CUP or LEAGUE while one is under way first asks
// whether to start a new one: Return, Y, shoot or START NEW go on to the teams; Escape, N,
// Backspace, pass or KEEP IT keep the one under way (it is replaced only once a team is picked).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "competition/Competition.h"
#include "match/CompetitionSession.h"
#include "platform/core/Component.h"

namespace pa {

class Engine;
class Text;
class RectTransform;

class CompetitionMenu : public Component {
 public:
  enum class Page : std::int32_t { CHOOSE = 0, TEAM = 1, OVERVIEW = 2 };
  static constexpr int kTableRows = kCompetitionTeams;
  static constexpr int kTableColumns = 10;  // place, team, P W D L GF GA GD Pts

  // Set by the scene: each page's root, the choices, the overview's texts.
  GameObject* choosePage = nullptr;
  GameObject* teamPage = nullptr;
  GameObject* overviewPage = nullptr;
  std::vector<GameObject*> chooseMarks;  // CUP, LEAGUE, CONTINUE
  GameObject* continueButton = nullptr;
  std::vector<GameObject*> teamMarks;   // the eight teams, in kTeamNames' order
  GameObject* bracket = nullptr;        // the cup's rounds
  std::vector<Text*> bracketLines;      // 4 quarter-finals, 2 semi-finals, the final
  GameObject* table = nullptr;          // the league's table
  std::vector<Text*> tableCells;        // (kTableRows + 1) x kTableColumns, the heads first
  std::vector<GameObject*> tableMarks;  // the person's row, one per row
  Text* heading = nullptr;              // "CUP: QUARTER-FINALS", "LEAGUE: ROUND 3"
  Text* nextText = nullptr;             // the person's next fixture, its stadium
  std::vector<Text*> roundLines;        // the round's other fixtures
  Text* status = nullptr;               // a damaged competition, the winner, the fame
  GameObject* playButton = nullptr;
  Text* playCaption = nullptr;
  GameObject* progress = nullptr;  // shown while the other fixtures run
  RectTransform* progressFill = nullptr;
  Text* progressText = nullptr;
  float progressWidth = 400.0f;
  GameObject* replacePrompt = nullptr;  // the question, over the whole screen
  Text* replaceQuestion = nullptr;      // "START A NEW CUP?"

  Page page = Page::CHOOSE;
  int selected = 0;
  std::optional<Competition> competition;
  CompetitionKind starting = CompetitionKind::Cup;  // the kind a team is being picked for
  bool running = false;                             // the round's other fixtures are being played
  bool asking = false;                              // whether to replace the one under way
  int runDone = 0;
  int runTotal = 0;

  void awake() override;
  void start() override;
  void update() override;

  void Cup();
  void League();
  void Continue();
  void Play();
  void Back();
  void Pick(int team);
  void Move(int dx, int dy);
  void Take();
  // The answers to the question: go on to the teams, or keep the one under way.
  void Replace();
  void Keep();

 private:
  // Goes on to the teams for a new `kind`, asking first when one is under way.
  void begin(CompetitionKind kind);
  void closeQuestion(bool replace);
  void show();
  void showOverview();
  // The person's result, as the match (and a shoot-out) left it, into the competition.
  void takeSessionResult();
  // The other fixtures of the round the person has played (or all of a round the person is
  // out of) still to play.
  std::vector<std::size_t> othersToPlay() const;
  // Starts playing the fixtures othersToPlay() gives now (one round's, never the next one's).
  void startRun();
  void save();
  std::string replayFolder();
  std::vector<std::size_t> runList_;
};

}  // namespace pa
