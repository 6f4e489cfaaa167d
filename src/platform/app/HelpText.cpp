/*
 * Gathers the flags, scenes, settings, files and exit codes into one HelpPage, then prints that
 * page in two forms. helpPage() fills the sections in the order in which both forms show them,
 * from flagHelp(), the scene manager and the game's hooks. helpAsText() wraps the entries for a
 * terminal and helpAsManualPage() turns them into roff. Neither printer looks anything up, so help
 * is added or changed in helpPage(). Text stays plain in the page: wrapping and roff escapes are
 * applied as it is printed.
 */
#include "platform/app/HelpText.h"

#include <algorithm>

#include "platform/core/SceneManager.h"
#include "platform/core/UserDirs.h"
#include "platform/input/Bindings.h"
#include "platform/persist/SettingsStore.h"
#include "platform/resources/Resources.h"

namespace pa {

namespace {

// "  <head>  <text>", the text wrapped at 100 columns under its own first column.
std::string textEntry(const std::string& head, const std::string& text) {
  // A head of up to 21 characters shares its line with the text: two spaces in front and at least
  // two behind fill the 25 columns. From 22 on the text starts on a new line, so a long flag does
  // not run into its meaning.
  constexpr std::size_t kIndent = 25, kWidth = 100;
  std::string out = "  " + head;
  out += out.size() + 1 < kIndent ? std::string(kIndent - out.size(), ' ') : "\n" + std::string(kIndent, ' ');
  std::size_t column = kIndent;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    // The 1 is the space before the word, so a line may fill column 100 exactly. A word too long
    // for a line is not cut, which keeps paths whole; without the test against kIndent such a word
    // could leave an empty line before it.
    if (column > kIndent && column + 1 + word.size() > kWidth) {
      out += "\n" + std::string(kIndent, ' ');
      column = kIndent;
    } else if (column > kIndent) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    at = end + 1;
  }
  return out + "\n";
}

// Text as roff reads it literally: a backslash is its escape character, '-' would be a hyphen
// (man pages spell options with minus signs, so they can be copied), and a line that starts
// with '.' or '\'' would be a request.
std::string roff(const std::string& text) {
  // Goes through the text once, character by character, so that a backslash added here is not
  // escaped again: "--get" becomes "\-\-get".
  std::string out;
  for (const char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else if (c == '\n') {
      // roff would fill a bare line break into the paragraph. The .br forces the break, and counts
      // as a request only at the start of a line.
      out += "\n.br\n";
    } else {
      out += c;
    }
  }
  // "\&" prints nothing but takes the first place on the line, so the dot or quote after it is
  // read as text.
  if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
  return out;
}

// The installed documents for the source tree's: "docs/controls.md" reads
// "/usr/share/doc/pitch-arcade/controls.md.gz".
std::string installedDocs(std::string text) {
  constexpr std::string_view kDocs = "docs/";
  for (std::size_t at = text.find(kDocs); at != std::string::npos; at = text.find(kDocs, at)) {
    const std::size_t end = text.find(".md", at);
    const bool name =
        end != std::string::npos && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at + kDocs.size()),
                                                text.begin() + static_cast<std::ptrdiff_t>(end),
                                                [](char c) { return (c >= 'a' && c <= 'z') || c == '-' || c == '_'; });
    // A match without a usable name stays as it is and the search goes on behind "docs/". The
    // nearest ".md" may belong to a later word, as in "docs/ and notes.md", where the space fails
    // the letter test. With no ".md" left, end is npos, which is tested before end serves as an
    // offset.
    if (!name || end == at + kDocs.size()) {
      at += kDocs.size();
      continue;
    }
    const std::string doc =
        std::string(PA_DOC_DIR) + "/" + text.substr(at + kDocs.size(), end - at - kDocs.size()) + ".md.gz";
    // end + 3 takes in ".md": for "docs/controls.md" 16 characters are replaced, and a bracket or
    // comma behind them stays. The search resumes after the new path, so nothing in PA_DOC_DIR is
    // matched again.
    text.replace(at, end + 3 - at, doc);
    at += doc.size();
  }
  return text;
}

// The environment the engine reads, directly or through SDL and the GL driver.
std::vector<HelpEntry> environment() {
  // The order counts: the text of HOME speaks of "the two above" and that of XDG_CONFIG_HOME says
  // "as above", so these three stay together in this order.
  return {
      {"XDG_DATA_HOME",
       "the folder of the settings store and the replays (pitch-arcade/ in it); taken only when "
       "it is an absolute path (a relative value is ignored); unset, ~/.local/share"},
      {"XDG_CONFIG_HOME",
       "the folder of the bindings file (pitch-arcade/bindings.txt in it); absolute paths only, "
       "as above; unset, ~/.config"},
      {"HOME",
       "the home folder the two above default under; with no absolute HOME and no absolute XDG value "
       "nothing is saved (one line says so), never into the working directory; --data-dir DIR still works"},
      {"DISPLAY, WAYLAND_DISPLAY",
       "the display; with neither (and no SDL_VIDEODRIVER), a run without --headless "
       "exits with code 2"},
      {"SDL_VIDEODRIVER",
       "SDL's video driver (x11, wayland, ...); offscreen or dummy asked for by name draws "
       "without a display"},
      {"SDL_AUDIODRIVER", "SDL's sound driver (pipewire, pulseaudio, alsa, ...); dummy plays silence"},
      {"SDL_GAMECONTROLLERCONFIG",
       "extra gamepad mappings, one a line in SDL's mapping format (GUID,name,a:b0,...): "
       "a pad SDL does not know plays as a standard gamepad"},
      {"SDL_GAMECONTROLLERCONFIG_FILE",
       "a file of such mappings, read as the game starts (SDL takes only the lines "
       "that name their platform: platform:Linux,)"},
      {"SDL_VIDEO_X11_WMCLASS, SDL_VIDEO_WAYLAND_WMCLASS",
       "the window's class and app id; pitch-arcade (the desktop "
       "entry's id) unless set"},
      {"LP_NUM_THREADS",
       "the threads Mesa's software rasteriser (llvmpipe) draws with; the game asks for 4 unless "
       "set"},
      {"PA_FONT", "a TrueType font file to draw the texts with instead of DejaVu Sans"},
  };
}

}  // namespace

// Each reference from emplace_back points into page.sections and may dangle once the vector grows,
// so a section is filled completely before the next one is added. A new section must keep to that,
// and goes in at the place where it should be printed.
HelpPage helpPage(const std::string& program, const SceneManager& scenes, const GameHooks& hooks, HelpPlaces places) {
  HelpPage page;
  page.program = program;
  page.about = hooks.about;
  page.description = hooks.description;
  page.usage = {"[OPTIONS]                  play (full screen; --headless for none)",
                "[--data-dir DIR] --get KEY | --set KEY=VALUE | --list-settings", "--help | --version | --manual-page"};

  HelpSection& options = page.sections.emplace_back(HelpSection{"Options", "OPTIONS", false, {}});
  for (const auto& f : flagHelp()) options.entries.push_back({f.flag, f.meaning});
  for (const auto& f : hooks.gameFlags) options.entries.push_back({f.flag, f.meaning});

  HelpSection& table = page.sections.emplace_back(HelpSection{"Scenes (--scene NAME or INDEX)", "SCENES", true, {}});
  std::vector<const SceneEntry*> sorted;
  for (const auto& e : scenes.entries()) sorted.push_back(&e);
  // Sorts pointers, so the manager's own order is left alone.
  std::sort(sorted.begin(), sorted.end(),
            [](const SceneEntry* a, const SceneEntry* b) { return a->buildIndex < b->buildIndex; });
  for (const SceneEntry* e : sorted) table.entries.push_back({std::to_string(e->buildIndex), e->name});

  // A game without settings gets no empty heading. An entry joins the meaning, the words of
  // describeSetting() and the fallback, so a key whose fallback is "off" ends in "(unset: off)".
  if (!hooks.settingKeys.empty()) {
    HelpSection& keys = page.sections.emplace_back(
        HelpSection{"Settings a cabinet operator sets (--set KEY=VALUE)", "SETTINGS", true, {}});
    for (const auto& k : hooks.settingKeys) {
      keys.entries.push_back({k.key, k.meaning + "; " + describeSetting(k) + " (unset: " + k.fallback + ")"});
    }
  }

  for (const ManualSection& m : hooks.manualSections) {
    // The heading serves as the title too; the last true is manualOnly, so --help passes these
    // sections over.
    HelpSection& section = page.sections.emplace_back(HelpSection{m.heading, m.heading, false, {}, true});
    for (const auto& [head, text] : m.entries) section.entries.push_back({head, text});
  }
  page.sections.push_back(HelpSection{"Environment", "ENVIRONMENT", false, environment(), true});

  const bool here = places == HelpPlaces::ThisMachine;
  // Left empty for the manual, which then gets the $XDG_CONFIG_HOME rule below, as does a machine
  // for which bindingsFilePath() returns nothing.
  const std::string bindings = here ? bindingsFilePath() : std::string();
  const std::string file = std::string("/") + SettingsStore::kFileName;
  const std::string general =
      "$XDG_DATA_HOME/pitch-arcade" + file + " (usually ~/.local/share/pitch-arcade" + file + ")";
  std::string store = here ? SettingsStore::defaultDirectory() : general;
  // With an empty default directory the entry gives the reason instead; joined to file, it would
  // read as a path at the root of the file system.
  if (here) store = store.empty() ? "none here (" + noUserFolderReason("XDG_DATA_HOME") + ")" : store + file;
  const std::string assets = here ? assetDirectory() : std::string("the game's own folder/") + PA_INSTALLED_ASSETS;
  HelpSection& files = page.sections.emplace_back(HelpSection{"Files the game reads", "FILES", false, {}});
  files.entries = {
      {"settings store", store + " (--data-dir DIR moves it); a damaged one is moved aside"},
      {"bindings", (bindings.empty() ? std::string("$XDG_CONFIG_HOME/pitch-arcade/bindings.txt") : bindings) +
                       ", if present (docs/controls.md)"},
      {"input script", "the file given with --input-script"},
      {"replays",
       "written to replays/ beside the settings store, one a match (the newest 50 stay; those the game "
       "plays on its own in replays/fixtures/, the newest 28); "
       "--replay FILE plays one back (a bare name is looked for there)"},
      {"assets", assets + " (the game's data files, textures, sounds, animation)"},
  };

  // The codes are written out as text and nothing here ties them to the values the program exits
  // with, so a new or changed code has to be entered here too.
  page.sections.push_back(HelpSection{
      "Exit codes",
      "EXIT STATUS",
      false,
      {{"0", "done"},
       {"1",
        "a setting, screenshot, video or input record was not saved, --get found no setting, or a replay stopped "
        "before its end"},
       {"2",
        "a bad command line, a replay that cannot be played, or no display for a run without --headless (one "
        "line on stderr says why)"},
       {"3", "a replay played to its end without the state hashes that show it played as recorded"},
       {"10", "an online match (--host, --join, headless) lost its connection"},
       {"11", "an online match went out of step (both replays are kept)"},
       {"12", "refused at the handshake: another version or other game data, on either side"},
       {"13", "no answer from the host"},
       {"14", "a port it cannot have or an address it cannot find"},
       {"15", "the other side left the match"},
       {"16", "this side left the match"},
       {"17", "the host's match could not be started here"},
       {"18", "no guest came within --wait SECONDS"},
       {"19", "a match code the lobby could not match (unknown, expired, taken, or no lobby)"},
       {"20", "a headless online run stopped (--frames, --seconds) before its match ended"}}});
  if (!hooks.seeAlso.entries.empty()) {
    HelpSection& see = page.sections.emplace_back(HelpSection{hooks.seeAlso.heading, "SEE ALSO", false, {}, true});
    for (const auto& [head, text] : hooks.seeAlso.entries) see.entries.push_back({head, text});
  }
  // Done last, so that it reaches the entries that came from the hooks as well. Entry texts alone
  // are changed; heads, usage lines and the description stay as given.
  if (!here) {
    for (HelpSection& section : page.sections) {
      for (HelpEntry& e : section.entries) e.text = installedDocs(e.text);
    }
  }
  return page;
}

std::string helpAsText(const HelpPage& page) {
  std::string h;
  if (!page.about.empty()) h += page.about + "\n\n";
  for (std::size_t i = 0; i < page.usage.size(); ++i) {
    // Both prefixes are seven characters wide, so the usage lines stand under each other.
    h += (i == 0 ? "usage: " : "       ") + page.program + " " + page.usage[i] + "\n";
  }
  for (const HelpSection& s : page.sections) {
    if (s.manualOnly) continue;
    h += "\n" + s.title + ":\n";
    for (const HelpEntry& e : s.entries) h += textEntry(e.head, e.text);
  }
  return h;
}

std::string helpAsManualPage(const HelpPage& page, const std::string& version, const std::string& date) {
  // The name line is what whatis and apropos index: the program and the about line's
  // description, without the game's name in front of it.
  std::string summary = page.about;
  // Cuts at the first ": " alone: "Name: plays a game: fast." gives "plays a game: fast". Without
  // one the whole line serves, less its full stop.
  if (const auto colon = summary.find(": "); colon != std::string::npos) summary.erase(0, colon + 2);
  if (!summary.empty() && summary.back() == '.') summary.pop_back();
  std::string m;
  // Section 6 of the manual is the one for games. The quotes keep a field that holds spaces in one
  // piece.
  m += ".TH " + page.program + " 6 \"" + date + "\" \"" + page.program + " " + roff(version) + "\" \"Games\"\n";
  // The index tools split this line at " \- ", so name and summary must share it; the name is left
  // unescaped so that it is found as typed.
  m += ".SH NAME\n" + page.program + " \\- " + roff(summary) + "\n";
  // .nf turns filling off, so each usage keeps its own line; without the .fi after them the rest
  // of the page would print unfilled too.
  m += ".SH SYNOPSIS\n.nf\n";
  for (const std::string& u : page.usage) m += "\\fB" + page.program + "\\fR " + roff(u) + "\n";
  m += ".fi\n";
  m += ".SH DESCRIPTION\n";
  if (page.description.empty()) m += roff(page.about) + "\n";
  // .PP goes between paragraphs, not before the first, which the heading already starts. With an
  // empty description the about line above stands in and this loop does nothing.
  for (std::size_t i = 0; i < page.description.size(); ++i) m += (i ? ".PP\n" : "") + roff(page.description[i]) + "\n";
  // manualOnly is not asked here: the manual prints every section.
  for (const HelpSection& s : page.sections) {
    m += ".SH " + s.manualHeading + "\n";
    if (s.titleInManual) m += roff(s.title) + ":\n";
    for (const HelpEntry& e : s.entries) {
      // .TP takes the next line as the tag and what follows as the indented text, so the head must
      // fill exactly one line.
      m += e.head.empty() ? ".PP\n" + roff(e.text) + "\n" : ".TP\n.B " + roff(e.head) + "\n" + roff(e.text) + "\n";
    }
  }
  return m;
}

}  // namespace pa
