#pragma once
// The executable's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/session/NetMessage.h"

namespace pa {

struct AppOptions {
  std::string scene = "0";  // name or build index
  bool headless = false;
  std::optional<std::int64_t> frames;  // --frames N, or --seconds S as S * 60 frames
  std::uint64_t seed = 1;
  bool seedGiven = false;
  std::string dataDir;  // empty: the default location
  std::string inputScript;
  std::string screenshot;
  bool events = false;
  bool windowed = false;
  bool autoplay = false;                  // a bot plays person 1 (and person 2 with two players)
  std::string autoplayStyle;              // with autoplay: how the bot plays, by name (empty: its usual way)
  std::string recordInput;                // with autoplay: the bot's presses are written here as an input script
  std::string recordVideo;                // every frame of the run is encoded into this MP4 file
  std::string replay;                     // --replay FILE: play a recorded match back
  std::optional<std::uint16_t> hostPort;  // --host [PORT]: wait for the other side of an online match
  std::string join;                       // --join ADDRESS[:PORT]: the host's address
  std::uint16_t joinPort = 0;             // the port of --join (the default when it gives none)
  bool hostCode = false;                  // --host-code: also take a guest by a match code of the lobby
  std::string joinCode;                   // --join-code CODE: the host's match code ("KQ7-4XM")
  bool relayOnly = false;                 // --relay-only: a match by code goes through the relay
  bool lanBeacon = false;                 // --lan-beacon: a headless run also uses the LAN beacon
  double waitSeconds = 0.0;               // --wait SECONDS: a host gives up with no guest (0: never)
  netmsg::Netcode netcode = netmsg::Netcode::Rollback;  // --netcode rollback|lockstep: how online keeps in step
  bool online() const { return hostPort || !join.empty() || !joinCode.empty(); }
  bool realtime = false;  // a headless run paced to the wall clock
};

struct CommandLine {
  enum class Action : std::int32_t { Run, Get, Set, ListSettings, Help, Version, ManualPage };
  Action action = Action::Run;
  AppOptions options;
  std::vector<std::string> gets;                          // --get KEY, each in the order given
  std::vector<std::pair<std::string, std::string>> sets;  // --set KEY=VALUE, each in the order given
  std::string error;                                      // one line; the caller exits with code 2
};

CommandLine parseCommandLine(const std::vector<std::string>& args);

// Every flag the parser takes, with its meaning, in the order --help lists them.
struct FlagHelp {
  const char* flag;
  const char* meaning;
};
const std::vector<FlagHelp>& flagHelp();

}  // namespace pa
