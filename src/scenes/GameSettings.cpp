/*
 * Returns a fixed table of settings, built afresh on each call, with the allowed values and the
 * default of each one as plain data.
 */
#include "scenes/GameSettings.h"

namespace pa {

// The fields run name, meaning, allowed words, lowest, highest, default. A setting of words leaves
// both limits at 0, and a number leaves the words empty: TimeMatch accepts 1 to 60 and starts at
// "5". Defaults are text even for numbers. Help has an empty default, which is none of its words,
// so that unset stays distinct from on and off. The top of fame is the largest signed 32-bit
// integer.
std::vector<SettingKey> gameSettingKeys() {
  return {
      {"LevelOfDifficulty", "how well the computer's side plays", {"Easy", "Medium", "Hard"}, 0, 0, "Medium"},
      {"Help",
       "the newcomer's help in a match (a ring that stays, runs after the ball, long balls from far out); "
       "unset: on for Easy only",
       {"on", "off"},
       0,
       0,
       ""},
      {"TimeMatch", "match length: a larger number is a longer match (5: about 4 minutes of play)", {}, 1, 60, "5"},
      {"fame", "fame points: 100 unlock stadium 5, 200 stadium 4", {}, 0, 2147483647, "0"},
      {"Cabinet",
       "on: the OPTIONS screen offers only the sound; every other key stays as set here",
       {"on", "off"},
       0,
       0,
       "off"},
      {"Language", "the language of every text on screen", {"English", "Polish"}, 0, 0, "English"},
      {"MusicVolume", "volume of the looping sounds (the crowd's beds), 0 silent", {}, 0, 10, "10"},
      {"EffectsVolume", "volume of every other sound, 0 silent", {}, 0, 10, "10"},
      {"Mute", "on: no sound at all", {"on", "off"}, 0, 0, "off"},
      {"Fullscreen", "off: a window (--windowed also gives one)", {"on", "off"}, 0, 0, "on"},
      {"WindowWidth", "the window's width, kept from the last time a person resized it", {}, 320, 7680, "1280"},
      {"WindowHeight", "the window's height, likewise", {}, 240, 4320, "720"},
      {"PadSides",
       "swapped: the first gamepad plays side 2 and the second side 1",
       {"normal", "swapped"},
       0,
       0,
       "normal"},
      {"AdsConsent",
       "the player's answer to the advert question; ask: asked again at the next start",
       {"yes", "no", "ask"},
       0,
       0,
       "ask"},
  };
}

}  // namespace pa
