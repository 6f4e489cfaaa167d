#include "scenes/MatchReplay.h"

#include <cstdlib>

#include "goalkeepers/GoalKeeper.h"
#include "match/Ball.h"
#include "match/CoreGame.h"
#include "match/GlobalControl.h"
#include "match/InputNames.h"
#include "match/ScorerTimeHUD.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/session/StateHash.h"
#include "players/Player.h"
#include "scenes/ReplaysScene.h"
#include "texts/Texts.h"

namespace pa {

namespace {

// Build indexes of the match scenes: the five stadiums and the two-person test match.
constexpr int kMatchScenes[] = {2, 3, 4, 6, 7, 92};

void hashFigure(StateHash& h, const GameObject* o) {
  if (!o) return;
  h.add(o->name());
  h.add(o->transform().position());
  if (const auto* body = o->getComponent<Rigidbody>()) h.add(body->velocity());
  if (const auto* p = o->getComponent<Player>()) h.add(p->actualVelocityPlayer);
}

std::string valueOr(Engine& engine, const char* key, const char* fallback) {
  const std::string v = engine.settings().getString(key);
  return v.empty() ? fallback : v;
}

// The watcher's keys, and person 1's pad: shoot holds, pass changes the speed, right runs on to
// the next goal, left leaves, back and forward jump five seconds.
std::vector<WatchKey> watchKeys() {
  using A = WatchAction;
  return {{"p", A::Hold},
          {names::kPerson1.shoot, A::Hold},
          {"1", A::Speed1},
          {"2", A::Speed2},
          {"4", A::Speed4},
          {names::kPerson1.pass, A::NextSpeed},
          {"n", A::NextMark},
          {names::kPerson1.right, A::NextMark},
          {"b", A::Back},
          {names::kPerson1.back, A::Back},
          {"f", A::Forward},
          {names::kPerson1.forward, A::Forward},
          {"escape", A::Leave},
          {"backspace", A::Leave},
          {names::kPerson1.left, A::Leave}};
}

std::string watchLine(Engine& engine, const WatchStatus& s) {
  using Doing = WatchStatus::Doing;
  if (s.doing == Doing::Ended) {
    const std::string second = std::to_string(s.second);
    switch (s.end) {
      case WatchStatus::End::Whole:
        return text(engine, "watch.end");
      case WatchStatus::End::Diverged:
        return text(engine, "watch.diverged") + second;
      case WatchStatus::End::Cut:
        return text(engine, "watch.cut") + second;
      case WatchStatus::End::Unchecked:
        return text(engine, "watch.unchecked");
    }
  }
  const std::string doing = s.doing == Doing::Held       ? text(engine, "watch.held")
                            : s.doing == Doing::Standing ? text(engine, "watch.standing")
                            : s.doing == Doing::Seeking  ? text(engine, "watch.seeking")
                                                         : "x" + std::to_string(s.speed);
  return text(engine, "watch.replay") + "  " + doing + "     " + text(engine, "watch.keys");
}

}  // namespace

ReplayHooks matchReplayHooks() {
  ReplayHooks r;
  r.records = [](int buildIndex, const std::string&) {
    for (int i : kMatchScenes) {
      if (i == buildIndex) return true;
    }
    return false;
  };
  // What a match reads from the store, and what its end and its adverts do with it: the fame
  // total is shown after a win, and the advert consent decides whether an advert holds the
  // next scene back.
  r.settingKeys = {"LevelOfDifficulty", "Help", "TimeMatch", "Local",     "Visit",
                   "KindCompetition",   "fame", "Ads",       "AdsConsent"};
  // The watcher reads the match in their own language.
  r.personalKeys = {kLanguageKey};
  r.state = [](Engine& engine) {
    std::vector<replay::StateValue> v;
    const GlobalControl* g = GlobalControl::Instance(engine);
    v.push_back({"mode", replay::floatText(g ? g->zmieniacztrybu : 0.0f)});
    v.push_back({"credits", replay::floatText(g ? g->licznik : 0.0f)});
    v.push_back({"online", g && g->online ? "1" : "0"});
    return v;
  };
  r.restoreState = [](Engine& engine, const std::vector<replay::StateValue>& values) {
    GlobalControl* g = GlobalControl::Instance(engine);
    // Played back first thing, the match finds the surviving object as if a menu had made it.
    if (!g) g = &engine.scene().createObject("GlobalObject").addComponent<GlobalControl>();
    for (const auto& [key, text] : values) {
      char* end = nullptr;
      const float f = std::strtof(text.c_str(), &end);
      if (end == text.c_str() || *end != '\0' || !(f >= -1e6f && f <= 1e6f)) continue;
      if (key == "mode") g->zmieniacztrybu = f;
      if (key == "credits") g->licznik = f;
      if (key == "online") g->online = f != 0.0f;
    }
  };
  r.stateHash = [](Engine& engine) -> std::uint64_t {
    StateHash h;
    const CoreGame* core = engine.scene().findObjectOfType<CoreGame>();
    if (!core) return h.value();
    for (const GameObject* o : core->players) hashFigure(h, o);
    for (const GameObject* o : core->oponents) hashFigure(h, o);
    hashFigure(h, core->goalkeeper);
    hashFigure(h, core->GoalKeeper_Opponent);
    if (core->Ball) hashFigure(h, &core->Ball->gameObject());
    h.add(core->score_local);
    h.add(core->score_visiting);
    h.add(static_cast<std::int32_t>(core->state));
    if (core->scorerTime) h.add(core->scorerTime->timeMatch);
    return h.value();
  };
  r.sides = [](Engine& engine) {
    return valueOr(engine, "Local", "Home") + "-" + valueOr(engine, "Visit", "Visiting");
  };
  r.result = [](Engine& engine) -> std::string {
    const CoreGame* core = engine.scene().findObjectOfType<CoreGame>();
    // Only a match that reached its whistle has a result worth a name.
    if (!core || core->gwizdeklicznik < 1.0f) return {};
    return std::to_string(core->score_local) + "-" + std::to_string(core->score_visiting);
  };
  // A goal is what a watcher runs on to: each one the match counts, as it is counted.
  r.marks = [](Engine& engine) -> std::int64_t {
    const CoreGame* core = engine.scene().findObjectOfType<CoreGame>();
    return core ? std::int64_t{core->score_local} + core->score_visiting : 0;
  };
  r.dressWatch = dressReplayWatch;
  r.watchKeys = watchKeys();
  r.watchLine = watchLine;
  return r;
}

}  // namespace pa
