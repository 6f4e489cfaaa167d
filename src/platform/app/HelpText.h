#pragma once
// The executable's help: one page of sections, printed as plain text by --help and as a
// manual page (roff) by --manual-page, so the installed man page cannot say something else
// than --help does.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/Application.h"

namespace pa {

class SceneManager;

struct HelpEntry {
  std::string head;
  std::string text;
};

struct HelpSection {
  std::string title;               // as --help prints it, before its entries
  std::string manualHeading;       // the manual's section heading
  bool titleInManual = false;      // the title says more than the heading: the manual prints it too
  std::vector<HelpEntry> entries;  // an empty head: a paragraph
  bool manualOnly = false;         // --help leaves it out
};

struct HelpPage {
  std::string program;
  std::string about;
  std::vector<std::string> description;  // the manual's DESCRIPTION, a paragraph each
  std::vector<std::string> usage;        // one line each, after the program's name
  std::vector<HelpSection> sections;
};

// Where the listed files are: this machine's paths for --help; for the manual, which is built
// once and read on other machines, the rules that find them, and the installed documents
// (PA_DOC_DIR/NAME.md.gz) where --help names the source tree's docs/NAME.md.
enum class HelpPlaces : std::int32_t { ThisMachine, AsRules };

HelpPage helpPage(const std::string& program, const SceneManager& scenes, const GameHooks& hooks, HelpPlaces places);
std::string helpAsText(const HelpPage& page);
// `date` (YYYY-MM-DD, the release's) heads the page.
std::string helpAsManualPage(const HelpPage& page, const std::string& version, const std::string& date);

}  // namespace pa
