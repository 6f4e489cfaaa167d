/*
 * Drives the cup and league screen as a small state machine over page, asking, running and
 * selected. Buttons arrive through the receivers and keys through update(); both lead to the same
 * actions, which change that state and call show() to redraw from it. A match leaves the scene
 * altogether: Play() writes the settings and opens a CompetitionSession, and the menu that starts
 * afterwards finds the session in start(), records the score, saves, and queues the round's
 * remaining fixtures. update() then plays one queued fixture a frame and reads no keys until the
 * queue is done or a fixture fails.
 */
#include "competition/CompetitionMenu.h"

#include <algorithm>
#include <ctime>
#include <memory>

#include "competition/CompetitionRun.h"
#include "competition/CompetitionStore.h"
#include "frontend/FixtureReplays.h"
#include "match/GlobalControl.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/persist/SettingsStore.h"
#include "platform/session/ReplayRecorder.h"
#include "platform/session/ReplayShelf.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/SceneTable.h"
#include "scenes/Stadiums.h"
#include "scenes/Teams.h"
#include "texts/Texts.h"

namespace pa {

namespace {

constexpr int kTeamsPerRow = 4;
// The person's match is one person against the computer (the mode menu's 1).
constexpr float kOnePlayer = 1.0f;

// Null is allowed, so a field the scene leaves unset is skipped. Calls inside the class are
// written ::pa::show because the member show() hides this one by name.
void show(GameObject* o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace

void CompetitionMenu::awake() {
  registerReceiver("Cup", [this] { Cup(); });
  registerReceiver("League", [this] { League(); });
  registerReceiver("Continue", [this] { Continue(); });
  registerReceiver("Play", [this] { Play(); });
  registerReceiver("Back", [this] { Back(); });
  registerReceiver("Replace", [this] { Replace(); });
  registerReceiver("Keep", [this] { Keep(); });
  for (int i = 0; i < kCompetitionTeams; ++i) registerReceiver("Team" + std::to_string(i), [this, i] { Pick(i); });
}

void CompetitionMenu::start() {
  SettingsStore& store = engine().settings();
  const CompetitionLoad load = loadCompetition(store);
  competition = load.competition;
  if (!load.damaged.empty()) {
    if (status)
      status->text = text(engine(), "competition.damaged") + (load.asidePath.empty() ? "" : "\n" + load.asidePath);
    engine().events().emit("competition_damaged", {{"aside", load.asidePath}});
  }
  // Whatever came back, the next match the store starts is a friendly again.
  if (store.getString("KindCompetition") == kCompetitionMatch) store.setString("KindCompetition", "Friendly");
  // Set before takeSessionResult(), which can return early and leave the page as it is here.
  page = competition && !competition->finished() ? Page::OVERVIEW : Page::CHOOSE;
  if (CompetitionSession::of(engine())) takeSessionResult();
  show();
}

// Turns the session's view (person and other) into the fixture's view (home and visiting) and
// records it. A session that no longer fits is dropped, while a drawn cup tie leaves it open for
// the shoot-out. start() calls this only with a session open, so s is not tested.
void CompetitionMenu::takeSessionResult() {
  CompetitionSession* s = CompetitionSession::of(engine());
  SettingsStore& store = engine().settings();
  if (!s->played) {
    // Only the match's way out comes here with the session open: its whistle wrote the score.
    s->played = true;
    // Play() writes the person's team as Local whichever side the fixture gives it, so ScoreLocal
    // is the person's score even in an away fixture.
    s->personGoals = store.getInt("ScoreLocal", 0);
    s->otherGoals = store.getInt("ScoreVisit", 0);
  }
  // The session holds just an index, which may not fit the competition loaded now: none loaded, an
  // index past the end, or a fixture already played. The result is then dropped, so nothing is
  // recorded twice.
  if (!competition || s->fixture >= competition->fixtures.size() || competition->fixtures[s->fixture].played) {
    CompetitionSession::end(engine());
    return;
  }
  const bool cup = competition->kind == CompetitionKind::Cup;
  if (cup && s->personGoals == s->otherGoals && !s->penalties) {
    // A drawn tie is settled from the spot before anything is stored.
    store.setString("KindCompetition", kCompetitionMatch);
    // start() has just put the kind back to Friendly, which is why it is set again above. The
    // session stays open with played and both scores filled in; once it also holds penalties, the
    // next start() gets past this test and records the tie.
    engine().scenes().loadScene("Shootout");
    return;
  }
  Fixture& f = competition->fixtures[s->fixture];
  const bool personHome = f.home == competition->playerTeam;
  std::optional<std::pair<int, int>> pens = s->penalties;
  if (pens && !personHome) pens = std::pair{pens->second, pens->first};
  // Say the person visits and wins 2-1: personGoals 2 and otherGoals 1 become home 1 and visit 2.
  // Penalties of 4 and 3 were turned the same way above, to 3 and 4.
  const int home = personHome ? s->personGoals : s->otherGoals;
  const int visit = personHome ? s->otherGoals : s->personGoals;
  // The index is copied because end() gives up the services' hold on the session, after which s
  // must not be used.
  const std::size_t index = s->fixture;
  CompetitionSession::end(engine());
  if (!competition->record(index, home, visit, pens)) return;
  save();
  // The person's match was recorded by the game's own recorder, as every match is.
  const auto* recorder = engine().findSystem<ReplayRecorder>();
  emitFixture(engine().events(), *competition, index, recorder ? recorder->path() : std::string());
  page = Page::OVERVIEW;
  startRun();
}

// runList_ is a snapshot, and runDone is both the number played and the position of the next one
// in it. An empty list leaves running false.
void CompetitionMenu::startRun() {
  runList_ = othersToPlay();
  runTotal = static_cast<int>(runList_.size());
  runDone = 0;
  running = runTotal > 0;
}

// Empty while the person's own fixture is unplayed, which holds the round back until that match is
// done. Otherwise it gives the current round's unplayed fixtures, so after a run that stopped at
// one of three the next call gives the other two.
std::vector<std::size_t> CompetitionMenu::othersToPlay() const {
  std::vector<std::size_t> out;
  if (!competition || competition->finished()) return out;
  if (const auto mine = competition->playerFixture(); mine && !competition->fixtures[*mine].played) return out;
  const int round = competition->currentRound();
  for (std::size_t i = 0; i < competition->fixtures.size(); ++i) {
    if (competition->fixtures[i].round == round && !competition->fixtures[i].played) out.push_back(i);
  }
  return out;
}

void CompetitionMenu::save() {
  if (!competition) return;
  // saveCompetition() sets famePaid when it awards the fame. Comparing the flag before and after
  // tells whether this save was the one that paid, so later saves emit no second event.
  const bool paid = competition->famePaid;
  if (!saveCompetition(engine().settings(), *competition) && status)
    status->text = text(engine(), "competition.not_saved");
  if (!paid && competition->famePaid) {
    engine().events().emit("fame", {{"award", competitionFame(*competition)},
                                    {"why", competition->kind == CompetitionKind::Cup ? "cup" : "league"}});
  }
}

std::string CompetitionMenu::replayFolder() {
  const auto* shelf = engine().services().get<ReplayShelf>();
  return shelf ? fixtureReplayFolder(shelf->folder) : std::string();
}

void CompetitionMenu::update() {
  if (running) {
    // One fixture a frame, so the bar moves while they are played.
    if (runDone >= static_cast<int>(runList_.size()) || !competition) {
      running = false;
    } else {
      const std::size_t next = runList_[static_cast<std::size_t>(runDone)];
      FixtureOutcome o;
      // Each result is saved before the next fixture starts, so a run cut short keeps those
      // already played. A failure stops the run without counting the fixture, and Play() can later
      // build a new list from what is still unplayed.
      if (playAndRecord(*competition, next, engine().settings(), replayFolder(), &o)) {
        save();
        emitFixture(engine().events(), *competition, next, o.replay);
        ++runDone;
      } else {
        running = false;
        if (status) status->text = text(engine(), "competition.fixture_failed");
      }
      if (runDone >= static_cast<int>(runList_.size())) running = false;
    }
    show();
    return;
  }
  Input& in = input();
  // This branch has to return: yes opens the team page with team 0 selected, and the same press of
  // Return would otherwise reach Take() and pick that team at once.
  if (asking) {
    if (in.getKeyDown("return") || in.getKeyDown("y") || in.getKeyDown("joystick button 10")) {
      Replace();
    } else if (in.getKeyDown("escape") || in.getKeyDown("backspace") || in.getKeyDown("n") ||
               in.getKeyDown("joystick button 11")) {
      Keep();
    }
    return;
  }
  if (in.getKeyDown("joystick button 5")) Move(0, -1);
  if (in.getKeyDown("joystick button 6")) Move(0, 1);
  if (in.getKeyDown("joystick button 4")) Move(-1, 0);
  if (in.getKeyDown("joystick button 3")) Move(1, 0);
  if (in.getKeyDown("joystick button 10") || in.getKeyDown("return")) Take();
  if (in.getKeyDown("escape") || in.getKeyDown("backspace")) Back();
}

void CompetitionMenu::Move(int dx, int dy) {
  if (page == Page::CHOOSE) {
    const int n = competition && !competition->finished() ? 3 : 2;
    selected = std::clamp(selected + dy + dx, 0, n - 1);
  } else if (page == Page::TEAM) {
    // The clamp works on the index, not on rows and columns. With eight teams, right from 3 goes
    // on to 4, down from 5 gives 9 and stops at 7, and up from 1 gives -3 and stops at 0.
    selected = std::clamp(selected + dx + dy * kTeamsPerRow, 0, kCompetitionTeams - 1);
  }
  show();
}

void CompetitionMenu::Take() {
  if (page == Page::CHOOSE) {
    if (selected == 0)
      Cup();
    else if (selected == 1)
      League();
    else
      Continue();
  } else if (page == Page::TEAM) {
    Pick(selected);
  } else {
    Play();
  }
}

void CompetitionMenu::Cup() {
  begin(CompetitionKind::Cup);
}

void CompetitionMenu::League() {
  begin(CompetitionKind::League);
}

void CompetitionMenu::begin(CompetitionKind kind) {
  if (asking) return;
  // Stored before the question is asked, since closeQuestion() and Pick() read the kind from here.
  starting = kind;
  const char* name = kind == CompetitionKind::Cup ? "cup" : "league";
  if (competition && !competition->finished()) {
    // A new one replaces the one under way: nothing is lost without a yes.
    asking = true;
    if (replaceQuestion)
      replaceQuestion->text =
          text(engine(), kind == CompetitionKind::Cup ? "competition.replace_cup" : "competition.replace_league");
    engine().events().emit("competition_replace", {{"kind", name}, {"answer", "asked"}});
    show();
    return;
  }
  page = Page::TEAM;
  selected = 0;
  show();
}

void CompetitionMenu::Replace() {
  closeQuestion(true);
}

void CompetitionMenu::Keep() {
  closeQuestion(false);
}

// Yes only opens the team page and leaves competition as it is, so Back() from there still finds
// the old one to continue. With no question open the call does nothing.
void CompetitionMenu::closeQuestion(bool replace) {
  if (!asking) return;
  asking = false;
  engine().events().emit("competition_replace", {{"kind", starting == CompetitionKind::Cup ? "cup" : "league"},
                                                 {"answer", replace ? "yes" : "no"}});
  if (replace) {
    page = Page::TEAM;
    selected = 0;
  }
  show();
}

void CompetitionMenu::Continue() {
  if (!competition || competition->finished()) return;
  page = Page::OVERVIEW;
  show();
}

void CompetitionMenu::Pick(int team) {
  // The page test ties a pick to a kind already chosen, as begin() sets starting before the team
  // page opens. It also ignores a second press, because the first one moves on to the overview.
  if (page != Page::TEAM || team < 0 || team >= kCompetitionTeams) return;
  // A draw of its own each time: the run's numbers and the clock.
  const std::uint64_t seed =
      (static_cast<std::uint64_t>(random().range(0, 1 << 30)) << 32) ^ static_cast<std::uint64_t>(std::time(nullptr));
  // The random number fills the seed's upper 32 bits and the clock's seconds the lower ones: 1 and
  // 1000 give 4294968296. This assignment drops the old competition from memory, and save() then
  // writes the new one over it in the store.
  competition = Competition::create(starting, seed, kTeamNames[static_cast<std::size_t>(team)],
                                    unlockedStadiums(engine().settings()));
  save();
  engine().events().emit("competition", {{"kind", starting == CompetitionKind::Cup ? "cup" : "league"},
                                         {"team", kTeamNames[static_cast<std::size_t>(team)]}});
  page = Page::OVERVIEW;
  show();
}

void CompetitionMenu::Play() {
  if (page != Page::OVERVIEW || running || !competition || competition->finished()) return;
  // Two cases need no match from the person: no fixture of their own, or one already played while
  // others in the round are still open, as after a run that stopped part-way. Both go to
  // startRun(), which lists just what is left.
  const auto mine = competition->playerFixture();
  if (!mine || competition->fixtures[*mine].played) {
    // The person is out of the cup: the engine plays the next round on its own.
    startRun();
    show();
    return;
  }
  const Fixture& f = competition->fixtures[*mine];
  const int other = f.home == competition->playerTeam ? f.visit : f.home;
  SettingsStore& store = engine().settings();
  store.setValues({{"Local", competition->teams[static_cast<std::size_t>(competition->playerTeam)]},
                   {"Visit", competition->teams[static_cast<std::size_t>(other)]},
                   {"KindCompetition", std::string(kCompetitionMatch)}});
  if (GlobalControl* g = GlobalControl::Instance(engine())) {
    g->zmieniacztrybu = kOnePlayer;
    g->online = false;
  }
  // Opened before the scene changes, because the session is how the next start() knows a result is
  // due. An index is enough, since the fixture itself is in the stored competition that start()
  // loads again.
  CompetitionSession::start(engine(), *mine);
  engine().events().emit("competition_match", {{"fixture", static_cast<int>(*mine) + 1}, {"stadium", f.stadium}});
  // Stadium numbers start at 1 and the table at 0, so stadium 3 loads kStadium[2]. The clamp
  // brings a number out of range to the first or last stadium.
  engine().scenes().loadScene(scene_index::kStadium[std::clamp(f.stadium, 1, kStadiumCount) - 1]);
}

void CompetitionMenu::Back() {
  if (running) return;
  if (asking) {
    Keep();
    return;
  }
  if (page == Page::CHOOSE) {
    engine().scenes().loadScene("MenuStart");
    return;
  }
  page = Page::CHOOSE;
  selected = 0;
  show();
}

// Works out the screen from the state fields rather than from what changed, so an action only has
// to set its fields and call this.
void CompetitionMenu::show() {
  ::pa::show(choosePage, page == Page::CHOOSE);
  ::pa::show(teamPage, page == Page::TEAM);
  ::pa::show(overviewPage, page == Page::OVERVIEW);
  ::pa::show(replacePrompt, asking);
  const bool underWay = competition && !competition->finished();
  ::pa::show(continueButton, underWay);
  for (std::size_t i = 0; i < chooseMarks.size(); ++i)
    ::pa::show(chooseMarks[i], page == Page::CHOOSE && static_cast<int>(i) == selected);
  for (std::size_t i = 0; i < teamMarks.size(); ++i)
    ::pa::show(teamMarks[i], page == Page::TEAM && static_cast<int>(i) == selected);
  if (page == Page::OVERVIEW) showOverview();
  ::pa::show(progress, running || (page == Page::OVERVIEW && runTotal > 0 && runDone < runTotal));
  // With runDone 2, runTotal 3 and a width of 400 the fill is about 267 wide. A total of 0 gives
  // an empty bar instead of a division by zero. The bar stays up on the overview after a run that
  // failed part-way.
  if (progressFill) {
    const float share = runTotal > 0 ? static_cast<float>(runDone) / static_cast<float>(runTotal) : 0.0f;
    progressFill->sizeDelta.x = progressWidth * share;
  }
  if (progressText) {
    progressText->text =
        text(engine(), "competition.playing") + " " + std::to_string(runDone) + "/" + std::to_string(runTotal);
  }
}

void CompetitionMenu::showOverview() {
  if (!competition) return;
  Engine& e = engine();
  const Competition& c = *competition;
  auto team = [&](int t) { return teamText(e, c.teams[static_cast<std::size_t>(t)]); };
  auto line = [&](const Fixture& f) {
    std::string s =
        team(f.home) +
        (f.played ? "  " + std::to_string(f.homeGoals) + " - " + std::to_string(f.visitGoals) + "  " : "  -  ") +
        team(f.visit);
    if (f.penalties) {
      s += "  (" + std::to_string(f.homePenalties) + "-" + std::to_string(f.visitPenalties) + " " +
           text(e, "competition.pens") + ")";
    }
    return s;
  };
  const bool cup = c.kind == CompetitionKind::Cup;
  ::pa::show(bracket, cup);
  ::pa::show(table, !cup);
  // Capped at the last round, so a value past the end still picks a valid name from a three-round
  // cup's kCupRounds.
  const int round = std::min(c.currentRound(), c.rounds() - 1);
  static constexpr const char* kCupRounds[] = {"competition.quarter_finals", "competition.semi_finals",
                                               "competition.final"};
  if (heading) {
    heading->text = text(e, cup ? "competition.cup" : "competition.league") + ": " +
                    (cup ? text(e, kCupRounds[round]) : text(e, "competition.round") + " " + std::to_string(round + 1));
  }
  if (cup) {
    for (std::size_t i = 0; i < bracketLines.size(); ++i) {
      if (!bracketLines[i]) continue;
      bracketLines[i]->text = i < c.fixtures.size() ? line(c.fixtures[i]) : "-";
      const bool mine =
          i < c.fixtures.size() && (c.fixtures[i].home == c.playerTeam || c.fixtures[i].visit == c.playerTeam);
      bracketLines[i]->color = mine ? vec4(1.0f, 0.82f, 0.15f, 1.0f) : vec4(1.0f);
    }
  } else {
    const auto rows = c.table();
    static constexpr const char* kHeads[] = {"",
                                             "competition.team",
                                             "competition.col_p",
                                             "competition.col_w",
                                             "competition.col_d",
                                             "competition.col_l",
                                             "competition.col_gf",
                                             "competition.col_ga",
                                             "competition.col_gd",
                                             "competition.col_pts"};
    for (int col = 0; col < kTableColumns; ++col) {
      if (Text* t = tableCells[static_cast<std::size_t>(col)]) t->text = kHeads[col][0] ? text(e, kHeads[col]) : "";
    }
    for (int r = 0; r < kTableRows; ++r) {
      const TableRow& row = rows[static_cast<std::size_t>(r)];
      const int gd = row.difference();
      // The order has to follow kHeads and the count kTableColumns, as the loop below goes by
      // column. A goal difference of 3 is written "+3", while 0 and -2 get no sign added.
      const std::string cells[] = {std::to_string(r + 1),
                                   team(row.team),
                                   std::to_string(row.played),
                                   std::to_string(row.won),
                                   std::to_string(row.drawn),
                                   std::to_string(row.lost),
                                   std::to_string(row.goalsFor),
                                   std::to_string(row.goalsAgainst),
                                   (gd > 0 ? "+" : "") + std::to_string(gd),
                                   std::to_string(row.points())};
      for (int col = 0; col < kTableColumns; ++col) {
        // The first ten cells hold the heads, so table row r starts at (r + 1) * 10 and the leader
        // fills cells 10 to 19.
        if (Text* t = tableCells[static_cast<std::size_t>((r + 1) * kTableColumns + col)]) t->text = cells[col];
      }
      if (static_cast<std::size_t>(r) < tableMarks.size())
        ::pa::show(tableMarks[static_cast<std::size_t>(r)], row.team == c.playerTeam);
    }
  }
  // The person's next fixture, or how it ended.
  std::string next;
  const auto mine = c.playerFixture();
  if (c.finished()) {
    const int champ = *c.champion();
    next = text(e, "competition.winner") + ": " + team(champ);
    if (champ == c.playerTeam) next += "\n+" + std::to_string(competitionFame(c)) + " " + text(e, "fame");
  } else if (mine && !c.fixtures[*mine].played) {
    const Fixture& f = c.fixtures[*mine];
    next = text(e, "competition.next") + "\n" + line(f) + "\n" + stadiumDescription(f.stadium).name;
  } else {
    next = text(e, cup ? "competition.out" : "competition.wait");
  }
  if (nextText) nextText->text = next;
  // The round whose results are the latest: the one under way once it has one, else the last.
  int shown = round;
  bool any = false;
  // With round 1 under way and nothing played in it, shown drops to 0 and the earlier scores stay
  // up. In round 0 there is nothing earlier, so its pairings appear without scores.
  for (const Fixture& f : c.fixtures) any = any || (f.round == shown && f.played);
  if (!any && shown > 0) --shown;
  std::vector<std::string> others;
  for (const Fixture& f : c.fixtures) {
    if (f.round == shown && f.home != c.playerTeam && f.visit != c.playerTeam) others.push_back(line(f));
  }
  for (std::size_t i = 0; i < roundLines.size(); ++i) {
    if (roundLines[i]) roundLines[i]->text = i < others.size() ? others[i] : "";
  }
  ::pa::show(playButton, !c.finished() && !running);
  // Follows the same test as Play(): an open fixture of the person's own means a match to play,
  // anything else means playing on.
  if (playCaption)
    playCaption->text = text(e, mine && !c.fixtures[*mine].played ? "competition.play" : "competition.play_on");
}

}  // namespace pa
