#include "frontend/MenuStart.h"

#include <cmath>
#include <string>
#include "texts/Texts.h"

#include "frontend/Credits.h"
#include "match/CompetitionSession.h"
#include "match/GlobalControl.h"
#include "platform/app/Browser.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace pa {

namespace {
void show(GameObject* o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

void MenuStart::awake() {
  registerReceiver("StartGameMobile", [this] { StartGameMobile(); });
  registerReceiver("Morewebside", [this] { Morewebside(); });
  registerReceiver("SavePlayer", [this] { SavePlayer(); });
}

void MenuStart::start() {
  // A competition's match left for the title before its result is not counted: it waits. The
  // title plays friendlies and the run of stadiums, never a competition's match.
  CompetitionSession::leave(engine());
  fame = engine().settings().getInt("fame", 0);
  if (FameText) FameText->text = std::to_string(fame);
  show(tapeta, false);
  show(film, false);
  show(wrzucText, false);
  licznik = GlobalControl::Instance(engine())->licznik;
  audio = getComponent<AudioSource>();
}

void MenuStart::update() {
  Input& in = input();
  // 1. A credit goes to the menu: one per game (the mend of taking every stored credit), and
  // not while the home button's credits wait for a press.
  if (licznik > 0.0f && !leaving && !creditsHeld()) {
    leaving = true;
    startRoutine("przejdz", przejdz());
  }
  // 2. A coin.
  if (coinSignal(in) && blokadarzutnika < 1.0f) {
    blokadarzutnika = 1.0f;
    licznik += 1.0f;
    releaseCredits();
    startRoutine("wrzutnik", wrzutnik());
  }
  // R: the saved replays, P: the options, C: the competitions (their buttons do the same by touch
  // or mouse).
  if (in.getKeyDown("r") && !leaving) engine().scenes().loadScene("Replays");
  if (in.getKeyDown("p") && !leaving) engine().scenes().loadScene("Options");
  if (in.getKeyDown("c") && !leaving) engine().scenes().loadScene("Competitions");
  // 3. The attract sequence. While an advert's card or question owns the screen it waits at
  // its beginning: a first start's question answered late must not land on the wallpaper.
  if (in.blockedByOther(Input::Question)) {
    if (aktywator >= 1.0f) {
      stopRoutine("tapetator");
      show(tapeta, false);
      show(film, false);
      aktywator = 0.0f;
    }
  } else if (aktywator < 1.0f) {
    aktywator = 2.0f;
    startRoutine("tapetator", tapetator());
  }
  // 4. A button without credit: the prompt, and the attract sequence from its beginning.
  bool pressed = false;
  for (int b = 0; b <= 12 && !pressed; ++b) pressed = in.getKeyDown("joystick button " + std::to_string(b));
  // With kept credits a press asks for the game: the next frame takes one.
  if (pressed && licznik >= 1.0f) releaseCredits();
  if (pressed && licznik < 1.0f && blokadawrzucmonete < 1.0f) {
    startRoutine("wrzucmonete", wrzucmonete());
    show(tapeta, false);
    show(film, false);
    stopRoutine("tapetator");
    aktywator = 0.0f;
  }
  if (promptTextLeft_ > 0.0f) {
    promptTextLeft_ -= time().deltaTime();
    if (promptTextLeft_ <= 0.0f) show(wrzucText, false);
  }
  // 5. The counter.
  credits = text(engine(), "title.credits") + " " + std::to_string(static_cast<long>(std::lround(licznik)));
  if (creditsText) creditsText->text = credits;
  // 6.
  SavePlayer();
}

void MenuStart::StartGameMobile() {
  releaseCredits();
  engine().scenes().loadScene(1);
}

bool MenuStart::creditsHeld() const {
  const GlobalControl* g = GlobalControl::Instance(engine());
  return g && g->creditsHeld;
}

void MenuStart::releaseCredits() {
  if (GlobalControl* g = GlobalControl::Instance(engine())) g->creditsHeld = false;
}

void MenuStart::Morewebside() {
  openURL(engine(), storeAddress);
}

void MenuStart::SavePlayer() {
  saveCredits(engine(), licznik);
}

void MenuStart::phase(const char* name) {
  engine().events().emit("attract", {{"phase", name}});
}

Routine MenuStart::tapetator() {
  phase("idle");
  co_await wait(kIdleWait);
  aktywator = 2.0f;
  show(tapeta, true);
  phase("wallpaper");
  co_await wait(kWallpaperTime);
  show(tapeta, false);
  phase("gap");
  co_await wait(kGapTime);
  show(film, true);
  phase("video");
  co_await wait(kVideoTime);
  show(film, false);
  aktywator = 0.0f;
  phase("reload");
  engine().scenes().loadScene(0);
}

Routine MenuStart::przejdz() {
  licznik -= 1.0f;
  co_await wait(kCreditToMenu);
  engine().scenes().loadScene(1);
}

Routine MenuStart::wrzutnik() {
  if (audio && monety) audio->playOneShot(monety, kMenuSoundVolume);
  co_await wait(kCoinDeadTime);
  blokadarzutnika = 0.0f;
}

Routine MenuStart::wrzucmonete() {
  if (audio && wrzuc) audio->playOneShot(wrzuc, 1.0f);
  show(wrzucText, true);
  promptTextLeft_ = kPromptTextTime;
  blokadawrzucmonete = 2.0f;
  co_await wait(kPromptDeadTime);
  blokadawrzucmonete = 0.0f;
}

}  // namespace pa
