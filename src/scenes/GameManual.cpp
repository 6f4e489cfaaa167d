/*
 * Fills the description, the manual sections and the see-also part of the hooks it is given.
 * Nearly all of it is fixed text, which does not follow the code: a renamed setting or a changed
 * default key must be carried over here by hand. The bot styles are the exception, read from
 * AutoPlay's own table.
 */
#include "scenes/GameManual.h"

#include "players/AutoPlay.h"

namespace pa {

void addGameManual(GameHooks& hooks) {
  // Each element is one paragraph. The quoted pieces inside it are joined by the compiler, so each
  // piece needs its own space at the break, and a comma lost between paragraphs would run two of
  // them together.
  hooks.description = {
      "Pitch Arcade is an arcade football game. One person plays against the computer through a run of "
      "stadiums: every win loads the next match, and a draw or a defeat ends the run. Two people play on one "
      "keyboard (or two gamepads) on one of five stadiums, or on two machines online (the mode menu's ONLINE, "
      "or --host and --join): each machine runs the whole match in lockstep and only the presses travel.",
      "Eight national teams with their kits play friendlies; fame points, kept across restarts, unlock "
      "stadiums; the game's own advertisements (nothing is downloaded or sent) may add fame. A match lasts "
      "about four minutes of play unless the OPTIONS screen (or --set TimeMatch=N) makes it longer or shorter. "
      "The OPTIONS screen also sets the difficulty, the sound, the screen, the controls and the language "
      "(English or Polish). Under the setting Cabinet=on the game is a coin-operated cabinet: coins add "
      "credits and OPTIONS offers only the sound.",
      "Every match is saved as a replay that plays back exactly, from the title's REPLAYS screen, with "
      "--replay FILE, or into a video with --record-video. Without a display the game says so and exits, "
      "unless it runs with --headless for tests and simulation.",
  };
  // This assignment replaces whatever sections the hooks held, so it must stay ahead of the
  // emplace_back below, or BOT STYLES would be wiped out. In an entry the first string is the key
  // or device and the second its explanation; an empty first string marks running text. The keys
  // listed repeat those of gameKeyScheme.
  hooks.manualSections = {{
      "CONTROLS",
      {
          {"",
           "Two people share one keyboard; the menus answer to person 1's keys. Person 1 plays the home side, "
           "person 2 the visitors."},
          {"W A S D, or the arrow keys", "person 1 runs (up, left, down, right as seen on screen)"},
          {"Q", "person 1 passes to the team-mate ahead, or slide-tackles without the ball"},
          {"E or Return", "person 1 shoots: hold to charge, release to shoot; confirms in the menus"},
          {"I J K L, U, O", "person 2 runs, passes and shoots"},
          {"F", "inserts a coin (a credit)"},
          {"Escape", "pauses a match and asks whether to quit (Return or Y quits, Escape or N goes on)"},
          {"gamepads",
           "the first pad plays the home side, the second the visitors (the setting PadSides=swapped "
           "turns that round): d-pad or left stick to run, B to pass, A to shoot, Back to insert a "
           "coin. A pad SDL has no mapping for plays as a pad of its own: its first two axes steer, its "
           "first hat is the d-pad, its buttons 0 and 1 shoot and pass, button 6 is Back; "
           "SDL_GAMECONTROLLERCONFIG gives it a proper mapping (ENVIRONMENT). On a cabinet "
           "(Cabinet=on) such a joystick is the coin and button encoder: button N is the game's "
           "joystick button N, its first axis the coin signal"},
          {"touch and mouse", "on-screen sticks and buttons"},
          {"",
           "The OPTIONS screen rebinds every control and writes the bindings file (FILES); docs/controls.md "
           "describes that file and every default."},
      },
  }};
  // The reference is good only until the container moves its elements, so finish this section
  // before adding another.
  ManualSection& styles = hooks.manualSections.emplace_back();
  styles.heading = "BOT STYLES";
  styles.entries.push_back({"",
                            "How the --autoplay bot plays, chosen with --autoplay-style NAME (the balance runs "
                            "play them all):"});
  // One entry for each named style, in the table's order, so a style added to AutoPlay appears
  // here with no edit.
  for (const AutoPlay::NamedStyle& s : AutoPlay::styles()) styles.entries.push_back({s.name, s.meaning});
  // PA_DOC_DIR is pasted onto the text after it at compile time, so it has to be a string literal.
  hooks.seeAlso = {
      "See also",
      {
          {"",
           PA_DOC_DIR "/README.md.gz (the whole game: modes, online play, OPTIONS, where saves live), "
                      "docs/controls.md (every control and the bindings file), docs/events.md (the --events log) and "
                      "docs/replays.md (the replay format)."},
      },
  };
}

}  // namespace pa
