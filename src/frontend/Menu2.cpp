/*
 * Turns touch and controller input into a choice of players and stadium, then loads the match
 * scene. Both kinds of input share poziomyzmieniacz, the stadium code, which update() clamps and
 * draws each frame, and both end in level(), the routine that sets the mode and loads by build
 * index. A two-player start also waits for suwaczek() to raise opuzniaczstartu to 2. Credits and
 * mode leave through SavePlayer(), which needs the GlobalObj that start() looks up.
 */
#include "frontend/Menu2.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include "texts/Texts.h"

#include "frontend/Credits.h"
#include "match/GlobalControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace pa {

namespace {

void show(GameObject* o, bool on) {
  if (o) o->setActive(on);
}
bool shown(const GameObject* o) {
  return o && o->activeSelf();
}

// The colour components go in as 255, full white: the renderer clamps them.
void tint(Button* b, float alpha) {
  if (!b) return;
  if (auto* img = b->getComponent<Image>()) img->color = {255.0f, 255.0f, 255.0f, alpha};
}

}  // namespace

// Exact comparison works because the codes are small whole numbers, set directly or moved in steps
// of 2, which a float holds without rounding.
const StadiumChoice* stadiumForCode(float code) {
  for (const StadiumChoice& s : kStadiumChoices) {
    if (s.code == code) return &s;
  }
  return nullptr;
}

void Menu2::awake() {
  registerReceiver("JedenGracz", [this] { JedenGracz(); });
  registerReceiver("DwochGraczy", [this] { DwochGraczy(); });
  registerReceiver("Boisko1", [this] { Boisko1(); });
  registerReceiver("Boisko2", [this] { Boisko2(); });
  registerReceiver("Boisko3", [this] { Boisko3(); });
  registerReceiver("Boisko4", [this] { Boisko4(); });
  registerReceiver("Boisko5", [this] { Boisko5(); });
  registerReceiver("StartMobile", [this] { StartMobile(); });
  registerReceiver("SavePlayer", [this] { SavePlayer(); });
}

void Menu2::start() {
  readFame();
  GlobalObj = scene().find("GlobalObject");
  show(startSign, false);
  audio = getComponent<AudioSource>();
  if (GlobalObj) {
    if (auto* g = GlobalObj->getComponent<GlobalControl>()) {
      licznik = g->licznik;
      zmieniacztrybu = g->zmieniacztrybu;
    }
  }
  for (GameObject* o : {nakladka2, loading, instrukcja2, instrukcja1, jeden1, dwoch1, getreadyText}) show(o, false);
  // A one-player run goes on after a win: its next stadium gets the countdown the first had.
  GlobalControl* g = GlobalObj ? GlobalObj->getComponent<GlobalControl>() : nullptr;
  if (g && g->nextInRun > 0) {
    // Taking the index also zeroes it, so one request starts one countdown. It is a build index,
    // not a stadium number, and goes to level() unchanged.
    const int next = std::exchange(g->nextInRun, 0);
    for (GameObject* o : Tlomobile1) show(o, false);
    for (GameObject* o : TloNakladkamobile1) show(o, false);
    show(nakladka, false);
    startRoutine("levelsingle", level(instrukcja1, instrukcja1mobile, 1.0f, next));
  }
}

void Menu2::readFame() {
  fame = engine().settings().getInt("fame", 0);
  if (FameText) FameText->text = std::to_string(fame);
}

void Menu2::click() {
  if (audio && zmiana) audio->playOneShot(zmiana, kMenuSoundVolume);
}

// showStadium() calls this every frame once two players are chosen, so an event goes out only when
// the pair differs from the last one sent.
void Menu2::tellChoice(int players, int stadium) {
  if (players == toldPlayers_ && stadium == toldStadium_) return;
  toldPlayers_ = players;
  toldStadium_ = stadium;
  engine().events().emit("menu", {{"players", players}, {"stadium", stadium}});
}

void Menu2::update() {
  Input& in = input();
  // 1. Lock overlays.
  show(e5mobileBlok, fame < 100);
  show(e4mobileBlok, fame < 200);
  // 2. A coin.
  if (coinSignal(in) && blokadarzutnika < 1.0f) {
    // The gate closes before the routine starts; wrzutnik() opens it after kCoinDeadTime, and
    // signals until then add no credit.
    blokadarzutnika = 1.0f;
    licznik += 1.0f;
    startRoutine("wrzutnik", wrzutnik());
  }
  // 3-4. The controller's mode choice.
  if (in.getKeyDown("joystick button 4") && shown(nakladka)) {
    tint(multiple, kOtherAlpha);
    tint(single, 0.0f);
    show(jeden1, true);
    show(dwoch1, false);
    show(startSign, true);
    click();
    // Confirm reads only the sign of wybor: above 0 is one player, below 0 two, and 0 means no
    // choice yet.
    wybor = 1.0f;
    tellChoice(1, 1);
  }
  if (in.getKeyDown("joystick button 3") && shown(nakladka)) {
    tint(single, kOtherAlpha);
    tint(multiple, 0.0f);
    show(jeden1, false);
    show(dwoch1, true);
    show(startSign, true);
    click();
    wybor = -1.0f;
    const StadiumChoice* s = stadiumForCode(poziomyzmieniacz);
    tellChoice(2, s ? s->stadium : toldStadium_);
  }
  // 5-6. Confirm.
  const bool confirm = in.getKeyDown("joystick button 10");
  if (confirm && wybor > 0.0f) {
    show(nakladka, false);
    startLevelsingle();
  }
  // On the press that opens the panel opuzniaczstartu is not yet 2, so step 10 cannot start a
  // match with that same press.
  if (confirm && wybor < 0.0f) {
    show(pilka, false);
    show(nakladka, false);
    show(nakladka3, true);
    readFame();
    startRoutine("suwaczek", suwaczek());
    // Set only after the start call: set earlier, suwaczek() would find its guard raised and end
    // without ever allowing a start.
    kontrolersuwaczka = 2.0f;
  }
  // 7-8. The stadium value.
  if (in.getKeyDown("joystick button 6") && shown(nakladka3)) {
    poziomyzmieniacz -= 2.0f;
    click();
  }
  if (in.getKeyDown("joystick button 5") && shown(nakladka3)) {
    poziomyzmieniacz += 2.0f;
    click();
  }
  // 9. Clamp and show.
  if (poziomyzmieniacz < kLowestCode) {
    poziomyzmieniacz = kLowestCode;
    showStadium(kLowestCode);
  } else if (poziomyzmieniacz > kHighestCode) {
    // 5 names no stadium, so the picture of the last valid code stays and confirm starts nothing.
    poziomyzmieniacz = kHighestCode;
  } else {
    showStadium(poziomyzmieniacz);
  }
  // 10. The controller starts stadiums 1 to 3 only.
  if (confirm && shown(nakladka3) && opuzniaczstartu == 2.0f) {
    const StadiumChoice* s = stadiumForCode(poziomyzmieniacz);
    // These stadiums need 0 fame in the table, so unlike StartMobile() this path checks none.
    if (s && s->stadium <= 3) startStadium(*s);
  }
  if (countdownLeft_ > 0.0f) {
    // Drives the text only; the waits in level() decide when the scene loads. Rounding up makes
    // 6.98 s read 7, and 0 appears only when the time is used up.
    countdownLeft_ = std::max(0.0f, countdownLeft_ - time().deltaTime());
    if (countdownText)
      countdownText->text =
          text(engine(), "menu.kick_off_in") + std::to_string(static_cast<int>(std::ceil(countdownLeft_)));
  }
  // 11.
  SavePlayer();
}

// Go by the cases, not the field names: stadium 1 uses e2tlo and e2naz, stadium 2 e3tlo and e1naz,
// stadium 3 e1tlo and e3naz, and 4 and 5 share that last label. A code without a row leaves
// everything as it was.
void Menu2::showStadium(float code) {
  const StadiumChoice* s = stadiumForCode(code);
  if (!s) return;
  GameObject* shownBackground = nullptr;
  std::vector<GameObject*> hidden;
  Button* selected = nullptr;
  GameObject* label = nullptr;
  switch (s->stadium) {
    case 2:
      // Every other picture goes, or stadium 3's or 5's would stay drawn over this one.
      hidden = {e1tlo, e2tlo, e4tlo, e5tlo};
      shownBackground = e3tlo;
      selected = e2;
      label = e1naz;
      break;
    case 1:
      hidden = {e1tlo, e3tlo, e4tlo, e5tlo};
      shownBackground = e2tlo;
      selected = e1;
      label = e2naz;
      break;
    case 3:
      hidden = {e2tlo, e3tlo, e4tlo, e5tlo};
      shownBackground = e1tlo;
      selected = e3;
      label = e3naz;
      break;
    case 4:
      hidden = {e1tlo, e2tlo, e3tlo, e5tlo};
      shownBackground = e4tlo;
      selected = e4;
      label = e3naz;
      break;
    default:
      hidden = {e1tlo, e2tlo, e3tlo, e4tlo};
      shownBackground = e5tlo;
      selected = e5;
      label = e3naz;
      break;
  }
  for (GameObject* o : hidden) show(o, false);
  show(shownBackground, true);
  for (Button* b : {e1, e2, e3, e4, e5}) tint(b, b == selected ? kSelectedAlpha : kOtherAlpha);
  for (GameObject* o : {e1naz, e2naz, e3naz}) show(o, o == label);
  // Without this test the stadium drawn here would replace a one-player choice already told.
  if (toldPlayers_ == 2) tellChoice(2, s->stadium);
}

void Menu2::JedenGracz() {
  for (GameObject* o : Tlomobile1) show(o, false);
  for (GameObject* o : TloNakladkamobile1) show(o, false);
  show(nakladka, false);
  tellChoice(1, 1);
  startLevelsingle();
}

void Menu2::DwochGraczy() {
  for (GameObject* o : Tlomobile1) show(o, false);
  for (GameObject* o : TloNakladkamobile1) show(o, false);
  show(StartMobileButton, true);
  show(SelectFieldMobile, true);
  show(pilka, false);
  show(nakladka, false);
  show(nakladka3, true);
  readFame();
  startRoutine("suwaczek", suwaczek());
  kontrolersuwaczka = 2.0f;
  for (GameObject* o : {e1mobile, e2mobile, e3mobile}) show(o, true);
  // The nested test is enough, since 200 fame implies 100: with 150, e5mobile is shown and
  // e4mobile left alone.
  if (fame >= 100) {
    show(e5mobile, true);
    if (fame >= 200) show(e4mobile, true);
  }
  const StadiumChoice* s = stadiumForCode(poziomyzmieniacz);
  tellChoice(2, s ? s->stadium : 1);
}

void Menu2::StartMobile() {
  if (!shown(nakladka3) || opuzniaczstartu != 2.0f) return;
  const StadiumChoice* s = stadiumForCode(poziomyzmieniacz);
  if (!s) return;
  // A locked stadium cannot be started from the start button either.
  if (fame < s->fame) return;
  startStadium(*s);
}

// Called at the end of every update(), so the mode set by level() reaches GlobalControl during the
// countdown. Without GlobalObj the credits are not saved either.
void Menu2::SavePlayer() {
  if (!GlobalObj) return;
  saveCredits(engine(), licznik);
  if (auto* g = GlobalObj->getComponent<GlobalControl>()) g->zmieniacztrybu = zmieniacztrybu;
}

// Row 0 must stay stadium 1: reordering the table would change where a one-player game begins.
void Menu2::startLevelsingle() {
  startRoutine("levelsingle", level(instrukcja1, instrukcja1mobile, 1.0f, kStadiumChoices[0].buildIndex));
}

void Menu2::startStadium(const StadiumChoice& s) {
  startRoutine("level" + std::to_string(s.stadium), level(instrukcja2, instrukcja2mobile, -1.0f, s.buildIndex));
}

Routine Menu2::wrzutnik() {
  if (audio && monety) audio->playOneShot(monety, kMenuSoundVolume);
  co_await wait(kCoinDeadTime);
  blokadarzutnika = 0.0f;
}

// Shows nakladka2 for kPanelDelay, then sets the exact value 2 that both start paths test for.
// Once the guard is raised, further calls end at once.
Routine Menu2::suwaczek() {
  if (kontrolersuwaczka >= 1.0f) co_return;
  show(nakladka2, true);
  co_await wait(kPanelDelay);
  show(nakladka2, false);
  opuzniaczstartu = 2.0f;
}

Routine Menu2::level(GameObject* instructions, GameObject* instructionsMobile, float mode, int buildIndex) {
  engine().events().emit("countdown", {{"index", buildIndex}});
  // A run from this menu is no friendly: the teams a friendly left in the store are forgotten,
  // so the sides wear the run's own kits and no badges.
  engine().settings().setString("Local", "");
  engine().settings().setString("Visit", "");
  show(instructions, true);
  show(instructionsMobile, true);
  show(loading, true);
  zmieniacztrybu = mode;
  // 5 s and 2 s give the 7 shown first. The sum must match the two waits below, or the text runs
  // out at the wrong moment.
  countdownLeft_ = kInstructionTime + kGetReadyTime;
  co_await wait(kInstructionTime);
  if (audio && getready) audio->playOneShot(getready, kMenuSoundVolume);
  show(getreadyText, true);
  co_await wait(kGetReadyTime);
  engine().scenes().loadScene(buildIndex);
}

}  // namespace pa
