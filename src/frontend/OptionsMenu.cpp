/*
 * Builds the list of option rows, draws one page of it into the scene's labels, and turns presses
 * into changes of the stored settings or the bindings. Messages from the scene and pad buttons
 * polled in update() end in the same methods. Stepping a setting goes through change(), which
 * writes the store first and then applies and redraws from it. Rebinding takes two steps: Select()
 * sets waiting_, and a later update() hands the first control pressed to bind(). While waiting_ is
 * set, moving, changing, choosing and going back all return at once, so a captured press does
 * nothing else.
 */
#include "frontend/OptionsMenu.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "frontend/ControlNames.h"
#include "match/MatchHelp.h"
#include "platform/audio/AudioLevels.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/input/Bindings.h"
#include "platform/input/Input.h"
#include "platform/input/LiveBindings.h"
#include "platform/render/Screen.h"
#include "platform/ui/Text.h"
#include "texts/Texts.h"

namespace pa {

namespace {

const auto& kActions = kControlActions;
// Each word is both the stored value and the end of its text key ("options.Medium"); the order is
// the one Left and Right step through.
constexpr const char* kDifficulties[] = {"Easy", "Medium", "Hard"};
// Keys the game keeps: back and pause, the advert's close, the coin.
const std::vector<std::string> kReservedKeys{"escape", "backspace", "f"};
// A stick's directions stay with the movement they give.
const std::vector<std::string> kKeptPad{"leftx-", "leftx+", "lefty-", "lefty+"};

// Keeps the order of kActions, so a position in the result is also an index into that table;
// bind() uses this to name the action that holds a control.
std::vector<std::string> targetsOf(int person) {
  std::vector<std::string> t;
  for (const ControlAction& a : kActions) t.push_back(gameButton(a.button[person]));
  return t;
}

// A stored value that is not in the list gives `fallback`, so stepping starts from a known entry.
// An unknown difficulty counts as index 1, Medium.
int indexOf(const char* const* list, int n, const std::string& value, int fallback) {
  for (int i = 0; i < n; ++i) {
    if (value == list[i]) return i;
  }
  return fallback;
}

}  // namespace

// The order here is the order on screen. Control rows come as all of person 0's actions, then all
// of person 1's, so the list grows by two rows for each entry added to the action table.
std::vector<OptionsMenu::Line> OptionsMenu::linesFor(bool cabinet) {
  if (cabinet) return {{Row::Music}, {Row::Effects}, {Row::Mute}, {Row::Back}};
  std::vector<Line> l{{Row::Difficulty}, {Row::Help}, {Row::Length},   {Row::Music},   {Row::Effects},  {Row::Mute},
                      {Row::Screen},     {Row::Pads}, {Row::Language}, {Row::Adverts}, {Row::ResetFame}};
  for (int person = 0; person < 2; ++person) {
    for (int a = 0; a < static_cast<int>(kActions.size()); ++a) l.push_back({Row::Control, person, a});
  }
  l.push_back({Row::Defaults});
  l.push_back({Row::Back});
  return l;
}

void OptionsMenu::awake() {
  registerReceiver("Up", [this] { Up(); });
  registerReceiver("Down", [this] { Down(); });
  registerReceiver("Left", [this] { Left(); });
  registerReceiver("Right", [this] { Right(); });
  registerReceiver("Select", [this] { Select(); });
  registerReceiver("Back", [this] { Back(); });
}

// The cabinet setting is read once, here; a later change of it does not alter the rows already
// built.
void OptionsMenu::start() {
  audio_ = getComponent<AudioSource>();
  lines = linesFor(engine().settings().getString("Cabinet", "off") == "on");
  show();
}

// The panel can be hidden and shown again, so a half-finished capture or fame reset must not carry
// over. The list is empty until start() has filled it, and start() then does the first drawing
// itself.
void OptionsMenu::onEnable() {
  waiting_ = false;
  confirmReset_ = false;
  if (!lines.empty()) show();
}

std::string OptionsMenu::label(const Line& l) const {
  Engine& e = const_cast<OptionsMenu*>(this)->engine();
  switch (l.row) {
    case Row::Difficulty:
      return text(e, "options.difficulty");
    case Row::Help:
      return text(e, "options.help");
    case Row::Length:
      return text(e, "options.length");
    case Row::Music:
      return text(e, "options.music");
    case Row::Effects:
      return text(e, "options.effects");
    case Row::Mute:
      return text(e, "options.mute");
    case Row::Screen:
      return text(e, "options.screen");
    case Row::Pads:
      return text(e, "options.pads");
    case Row::Language:
      return text(e, "options.language");
    case Row::Adverts:
      return text(e, "options.adverts");
    case Row::ResetFame:
      return text(e, "options.reset_fame");
    case Row::Control:
      return text(e, l.person == 0 ? "options.person1" : "options.person2") + "  " +
             text(e, kActions[static_cast<std::size_t>(l.action)].textKey);
    case Row::Defaults:
      return text(e, "options.defaults");
    case Row::Back:
      return text(e, "back");
  }
  return {};
}

// Reads the store on each call and keeps no copy, so a redraw after a change shows what was really
// stored. The defaults given here match those in change(), or the first step would start from a
// value other than the one shown.
std::string OptionsMenu::value(const Line& l) const {
  Engine& e = const_cast<OptionsMenu*>(this)->engine();
  const SettingsStore& s = e.settings();
  auto onOff = [&](bool on) { return text(e, on ? "options.on" : "options.off"); };
  switch (l.row) {
    case Row::Difficulty:
      return text(e, std::string("options.") + s.getString("LevelOfDifficulty", "Medium"));
    case Row::Help:
      return onOff(matchHelp(s));
    // The setting counts units of play, shown as minutes: 5 gives 5 * 48.5 / 60 = "4.0", and the
    // longest, 20, gives "16.2".
    case Row::Length: {
      const int length = s.getInt("TimeMatch", 5);
      char minutes[32];
      std::snprintf(minutes, sizeof minutes, "%.1f", static_cast<double>(length) * kPlaySecondsPerLength / 60.0);
      return minutes + text(e, "options.minutes");
    }
    case Row::Music:
      return std::to_string(s.getInt("MusicVolume", kVolumeSteps));
    case Row::Effects:
      return std::to_string(s.getInt("EffectsVolume", kVolumeSteps));
    case Row::Mute:
      return onOff(s.getString("Mute", "off") == "on");
    case Row::Screen:
      return text(e, s.getString("Fullscreen", "on") == "off" ? "options.window" : "options.fullscreen");
    case Row::Pads:
      return text(e, s.getString(kPadSidesKey, "normal") == "swapped" ? "options.pads_swapped" : "options.pads_normal");
    case Row::Language:
      return text(e, std::string("options.") + kLanguageNames[static_cast<int>(languageOf(s))]);
    case Row::Adverts: {
      const std::string c = s.getString("AdsConsent", "ask");
      return text(e, c == "yes" ? "options.ads_yes" : c == "no" ? "options.ads_no" : "options.ads_ask");
    }
    // Both persons share one key map and differ by target, while each has a pad map of their own.
    case Row::Control: {
      const Bindings& b = LiveBindings::of(e).bindings();
      const std::string target = gameButton(kActions[static_cast<std::size_t>(l.action)].button[l.person]);
      return controlsFor(b.keys, target) + "   " + text(e, "options.pad") + " " + controlsFor(b.pads[l.person], target);
    }
    case Row::ResetFame:
      return std::to_string(s.getInt("fame", 0));
    case Row::Defaults:
    case Row::Back:
      return {};
  }
  return {};
}

void OptionsMenu::show() {
  const int first = selected / kRows * kRows;
  for (int i = 0; i < kRows && i < static_cast<int>(labels.size()); ++i) {
    const int at = first + i;
    const bool has = at < static_cast<int>(lines.size());
    const auto u = static_cast<std::size_t>(i);
    labels[u]->text = has ? label(lines[static_cast<std::size_t>(at)]) : "";
    if (u < values.size()) values[u]->text = has ? value(lines[static_cast<std::size_t>(at)]) : "";
    if (u < marks.size()) marks[u]->setActive(has && at == selected);
  }
  if (title) title->text = text(engine(), "options.title");
  if (hint) hint->text = text(engine(), "options.hint");
  if (backCaption) backCaption->text = text(engine(), "back");
}

void OptionsMenu::update() {
  Input& in = input();
  // Each path in this block returns, so the key that is being bound, or the Escape that cancels,
  // is not also read as a menu press below.
  if (waiting_) {
    // Tested before the loop over keys, which would otherwise hand Escape to bind() as the chosen
    // key.
    if (in.getKeyDown("escape")) {
      waiting_ = false;
      if (status) status->text.clear();
      return;
    }
    // The first key by its own name, or a pad button of the person's own side.
    for (const auto& b : in.buttonStates()) {
      if (!b.down || b.name.rfind("joystick", 0) == 0 || b.name.rfind("mouse", 0) == 0) continue;
      bind(b.name, false, 0);
      return;
    }
    // Pad presses are noticed by a changed count, not by name. Select() noted the count when the
    // wait began, so presses counted before then are not taken for the answer.
    const LiveBindings& live = LiveBindings::of(engine());
    const int side = lines[static_cast<std::size_t>(selected)].person;
    if (live.padPresses(side) != padPressesAtWait_[side]) bind(live.lastPadControl(side), true, side);
    return;
  }
  if (in.getKeyDown("joystick button 5")) Up();
  if (in.getKeyDown("joystick button 6")) Down();
  if (in.getKeyDown("joystick button 4")) Left();
  if (in.getKeyDown("joystick button 3")) Right();
  if (in.getKeyDown("joystick button 10")) Select();
  // Pass is a pad's way back, as it has no Escape.
  if (in.getKeyDown("escape") || in.getKeyDown("backspace") || in.getKeyDown("joystick button 11")) Back();
}

// Stops at the first line and does not wrap round. Moving also withdraws a fame reset that was
// waiting for its second press, so the confirmation cannot be given after a detour.
void OptionsMenu::Up() {
  if (waiting_) return;
  if (selected > 0) --selected;
  confirmReset_ = false;
  show();
}

void OptionsMenu::Down() {
  if (waiting_) return;
  if (selected + 1 < static_cast<int>(lines.size())) ++selected;
  confirmReset_ = false;
  show();
}

void OptionsMenu::Left() {
  change(-1);
}
void OptionsMenu::Right() {
  change(1);
}

// The store's own "settings" event tells each change.
void OptionsMenu::set(const char* key, const std::string& v) {
  engine().settings().setString(key, v);
}

void OptionsMenu::setInt(const char* key, int v) {
  engine().settings().setInt(key, v);
}

// Call it after the store is written, as it takes the levels from there and not from its caller.
// Volume 7 of 10 becomes 0.7; the cast to float comes before the division, which in whole numbers
// would give 0 for everything below 10.
void OptionsMenu::playLevel(bool music) {
  AudioLevels& levels = AudioLevels::of(engine());
  const SettingsStore& s = engine().settings();
  levels.music = static_cast<float>(s.getInt("MusicVolume", kVolumeSteps)) / kVolumeSteps;
  levels.effects = static_cast<float>(s.getInt("EffectsVolume", kVolumeSteps)) / kVolumeSteps;
  levels.mute = s.getString("Mute", "off") == "on";
  // Without a source the levels above still apply; only the sample sound is left out.
  if (!audio_) return;
  if (music && musicSound) {
    // A looping source is what the music level sets; this one stops when the screen goes.
    audio_->clip = musicSound;
    audio_->loop = true;
    audio_->play();
  } else if (effectSound) {
    // Ends a music sample still looping from an earlier step, so the effect is heard alone.
    audio_->stop();
    audio_->playOneShot(effectSound);
  }
}

// One step left (-1) or right (1) on the selected row. Ranges stop at their ends, two-way settings
// flip whichever way is pressed, and adverts go round. Rows that hold no steppable setting leave
// through the default case without a redraw.
void OptionsMenu::change(int step) {
  if (waiting_ || lines.empty()) return;
  const Line& l = lines[static_cast<std::size_t>(selected)];
  SettingsStore& s = engine().settings();
  auto toggle = [&](const char* key, const char* a, const char* b, const char* fallback) {
    set(key, s.getString(key, fallback) == a ? b : a);
  };
  switch (l.row) {
    case Row::Difficulty: {
      // Left from Medium (1) gives Easy (0); Left again is clamped and stays at Easy.
      const int at = indexOf(kDifficulties, 3, s.getString("LevelOfDifficulty", "Medium"), 1);
      set("LevelOfDifficulty", kDifficulties[std::clamp(at + step, 0, 2)]);
      break;
    }
    case Row::Help:
      // From the shown value (the level's own when never chosen) to the other.
      set(kHelpKey, matchHelp(s) ? "off" : "on");
      break;
    case Row::Length:
      setInt("TimeMatch", std::clamp(s.getInt("TimeMatch", 5) + step, kShortestLength, kLongestLength));
      break;
    case Row::Music:
    case Row::Effects: {
      const char* key = l.row == Row::Music ? "MusicVolume" : "EffectsVolume";
      setInt(key, std::clamp(s.getInt(key, kVolumeSteps) + step, 0, kVolumeSteps));
      playLevel(l.row == Row::Music);
      break;
    }
    case Row::Mute:
      toggle("Mute", "on", "off", "off");
      playLevel(false);
      break;
    case Row::Screen: {
      // Full screen at the cabinet's resolution; a window keeps the size last given to it
      // (the window reads it from the store).
      toggle("Fullscreen", "on", "off", "on");
      // The store was written just above, so reading it again here gives the new state and not the
      // one being left.
      Screen::of(engine()).setResolution(Screen::kDefaultWidth, Screen::kDefaultHeight,
                                         s.getString("Fullscreen", "on") == "on");
      break;
    }
    case Row::Pads:
      toggle(kPadSidesKey, "swapped", "normal", "normal");
      // Stored for the next start and also handed to the live bindings, which would otherwise keep
      // the old sides for now.
      LiveBindings::of(engine()).setPadsSwapped(s.getString(kPadSidesKey, "normal") == "swapped");
      break;
    case Row::Language:
      set(kLanguageKey, languageOf(s) == Language::English ? kLanguageNames[1] : kLanguageNames[0]);
      break;
    case Row::Adverts: {
      static constexpr const char* kConsent[] = {"yes", "no", "ask"};
      // Adding 2 in a ring of 3 is a step back that never goes below zero. Left from "yes" gives
      // (0 + 2) % 3 = "ask"; Right from "ask" gives (2 + 1) % 3 = "yes".
      const int at = indexOf(kConsent, 3, s.getString("AdsConsent", "ask"), 2);
      set("AdsConsent", kConsent[(at + (step > 0 ? 1 : 2)) % 3]);
      break;
    }
    default:
      return;
  }
  // The three match settings get the note that they count from the next match; any other row
  // clears the line, so an old message does not stay beside a new change.
  if (status)
    status->text = l.row == Row::Difficulty || l.row == Row::Help || l.row == Row::Length
                       ? text(engine(), "options.next_match")
                       : "";
  show();
}

// Control rows start a capture, fame and defaults act here, and the remaining settings step once
// to the right, as Right() would.
void OptionsMenu::Select() {
  if (waiting_ || lines.empty()) return;
  const Line& l = lines[static_cast<std::size_t>(selected)];
  switch (l.row) {
    case Row::Control: {
      waiting_ = true;
      const LiveBindings& live = LiveBindings::of(engine());
      // Both counts are taken afresh for each capture, since update() compares against them to
      // find a new press.
      padPressesAtWait_[0] = live.padPresses(0);
      padPressesAtWait_[1] = live.padPresses(1);
      if (status) status->text = text(engine(), "options.press_key");
      return;
    }
    case Row::ResetFame:
      // The first press only arms the reset and asks; the second, with no move in between, clears
      // fame.
      if (!confirmReset_) {
        confirmReset_ = true;
        if (status) status->text = text(engine(), "options.reset_confirm");
        return;
      }
      confirmReset_ = false;
      setInt("fame", 0);
      if (status) status->text = text(engine(), "options.fame_reset");
      break;
    case Row::Defaults: {
      // Checked before anything is written, so a refusal leaves both the file and the live
      // bindings as they were.
      if (LiveBindings::of(engine()).frozen()) {
        if (status) status->text = text(engine(), "options.replay_frozen");
        return;
      }
      std::string error;
      const std::string path = bindingsFilePath();
      // The file comes first: if it cannot be written, the live bindings stay unchanged and agree
      // with what the next start will load.
      if (!saveBindingsFile(path, LiveBindings::of(engine()).defaults(), error)) {
        if (status) status->text = text(engine(), "options.not_saved") + error;
        return;
      }
      LiveBindings::of(engine()).replace(LiveBindings::of(engine()).defaults());
      engine().events().emit("controls", {{"result", "defaults"}});
      if (status) status->text = text(engine(), "options.defaults_done");
      break;
    }
    case Row::Back:
      Back();
      return;
    default:
      change(1);
      return;
  }
  show();
}

// Gives `control` to the selected row's action. It edits a copy of the bindings and makes the copy
// live only after the rules have accepted it, the bindings are not frozen and the file is saved;
// leaving at an earlier step drops the copy. `side` picks the pad map and is not used for a key.
void OptionsMenu::bind(const std::string& control, bool pad, int side) {
  waiting_ = false;
  const Line& l = lines[static_cast<std::size_t>(selected)];
  LiveBindings& live = LiveBindings::of(engine());
  Bindings b = live.bindings();
  const std::string target = gameButton(kActions[static_cast<std::size_t>(l.action)].button[l.person]);
  Rebinding rules;
  rules.own = targetsOf(l.person);
  // Keys need the other person's targets, as both play from one map and a key in use there must be
  // refused. A pad map belongs to one person, so only its reserved and kept controls matter.
  if (!pad) {
    rules.other = targetsOf(1 - l.person);
    rules.reserved = kReservedKeys;
    // Whatever keys the coin is bound to now are reserved too, beside the fixed list.
    for (const auto& [key, targets] : b.keys) {
      if (std::find(targets.begin(), targets.end(), std::string(kCoinTarget)) != targets.end())
        rules.reserved.push_back(key);
    }
    if (l.person == 0) rules.keep = kMenuKeys;
  } else {
    rules.reserved = {"back"};
    rules.keep = kKeptPad;
  }
  // The map is passed from the copy `b`, so the change made there is what is saved and made live
  // below.
  const RebindResult r = rebindControl(pad ? b.pads[side] : b.keys, control, target, rules);
  const std::string shown = controlName(control);
  if (r.outcome != RebindOutcome::Bound) {
    std::string why;
    if (r.outcome == RebindOutcome::Reserved) {
      why = shown + " " + text(engine(), "options.reserved");
    } else {
      const auto others = targetsOf(1 - l.person);
      const auto at = std::find(others.begin(), others.end(), r.holder) - others.begin();
      why = shown + " " + text(engine(), "options.in_use") + " " +
            text(engine(), l.person == 0 ? "options.person2" : "options.person1") + " (" +
            text(engine(), kActions[static_cast<std::size_t>(at)].textKey) + ")";
    }
    engine().events().emit("controls", {{"result", "refused"}, {"control", control}, {"target", target}});
    if (status) status->text = why;
    return;
  }
  if (live.frozen()) {
    if (status) status->text = text(engine(), "options.replay_frozen");
    return;
  }
  std::string error;
  const std::string path = bindingsFilePath();
  if (!saveBindingsFile(path, b, error)) {
    engine().log().debug("bindings not saved: " + error);
    if (status) status->text = text(engine(), "options.not_saved") + error;
    return;
  }
  // `b` is moved from here and must not be read afterwards; the message below uses only names
  // taken earlier.
  live.replace(std::move(b));
  engine().events().emit("controls", {{"result", "bound"}, {"control", control}, {"target", target}, {"pad", pad}});
  if (status) status->text = text(engine(), "options.saved") + ": " + shown;
  show();
}

// Stops the sample first, as the music one loops. Over a match the frame is noted before the panel
// is hidden, and QuitPrompt compares it with its own frame to leave this press alone.
void OptionsMenu::Back() {
  if (waiting_) return;
  if (audio_) audio_->stop();
  if (!overlay) {
    engine().scenes().loadScene("MenuStart");
    return;
  }
  closedFrame_ = time().frameCount();
  gameObject().setActive(false);
  if (returnTo) returnTo->setActive(true);
}

}  // namespace pa
