/*
 * Turns the argument words into a CommandLine: what to do, the options of a run, the settings to
 * read or store, or one error. parseCommandLine walks the words once from left to right and stops
 * at the first bad one. Rules that tie two flags together wait until after the loop, because flags
 * may come in any order. Numbers go through parseInt and parseDouble, which accept a word only as
 * a whole. The parser never reads the table in flagHelp, so a new flag has to be added in both
 * places.
 */
#include "platform/app/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/core/Quote.h"
#include "platform/net/LobbyProtocol.h"
#include "platform/net/NetLink.h"

namespace pa {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. Its texts spell out limits that are enforced further down: 60000000000 is
// kLongestRunFrames, 1000000000 is kLongestRunSeconds and 86400 is kLongestWaitSeconds. Change
// each pair together.
const std::vector<FlagHelp>& flagHelp() {
  static const std::vector<FlagHelp> flags{
      {"--scene NAME|INDEX", "start in this scene, by name or build index (default 0, the title)"},
      {"--headless", "no window and no sound; every frame advances a fixed 1/60 s"},
      {"--frames N", "stop after N frames (at most 60000000000)"},
      {"--seconds S",
       "stop after S seconds (S x 60 frames, S at most 1000000000); a headless run without either "
       "plays a match to its result and anything else for 60 s"},
      {"--seed N", "seed of the random numbers: the same seed repeats a headless run exactly (default 1)"},
      {"--data-dir DIR", "keep the settings store in DIR instead of the default folder (see Files)"},
      {"--input-script FILE",
       "scripted input: lines '<seconds> down|up <name>' and '<seconds> axis <name> <value>', "
       "names as in docs/controls.md or key names ('w', 'space'); '#' comments"},
      {"--events", "print one JSON object per line on stdout for each game event (docs/events.md)"},
      {"--windowed", "a window instead of full screen"},
      {"--screenshot PATH", "save a PNG of the last frame (also headless)"},
      {"--autoplay", "a bot plays person 1 (and person 2 in a two-person match) through the game's input names"},
      {"--autoplay-style NAME",
       "with --autoplay: how the bot plays, by one of the game's style names (the manual page's BOT STYLES; a "
       "wrong name is answered with the list)"},
      {"--record-input FILE",
       "with --autoplay: write the bot's presses as an input script that --input-script replays"},
      {"--record-video OUT.mp4",
       "draw every frame of the run (also headless) into an MP4 video, 1280x720 at 60 "
       "frames a second (H.264 where FFmpeg has it); progress on stderr"},
      {"--replay FILE",
       "play a recorded match back (a path, or a name in the data folder's replays/), checking it "
       "second by second; with --headless --events its event log is the match's"},
      {"--host [PORT]",
       "host an online match: wait for the other side on PORT (default 47110, UDP); in a window "
       "the ONLINE screen opens"},
      {"--join ADDRESS[:PORT]",
       "join the online match hosted at ADDRESS (a name or an IPv4 address; port 47110 "
       "unless given)"},
      {"--host-code",
       "host an online match as --host does and also by a match code from the lobby (the setting "
       "LobbyAddress): the code shows on the ONLINE screen and, with --events, in the event log"},
      {"--join-code CODE", "join the online match of a match code (such as KQ7-4XM) through the lobby"},
      {"--relay-only",
       "with --host-code or --join-code: the match goes through the relay even when a direct "
       "path exists"},
      {"--netcode rollback|lockstep",
       "how an online match keeps both sides in step: rollback (the default) plays each side's "
       "presses at once and corrects a wrong guess of the other's; lockstep waits for both sides' "
       "presses every tick, with a longer input delay. Both sides must give the same, or the "
       "handshake refuses the match"},
      {"--wait SECONDS",
       "with --host or --host-code: give up after SECONDS (up to 86400) with no guest, with its "
       "own exit code and one line on stderr (without it a host waits for ever)"},
      {"--lan-beacon",
       "with --headless: a host announces itself on its networks and a JOIN page lists the hosts "
       "it hears, as in a window (where the beacon is always on)"},
      {"--realtime",
       "with --headless: run at the wall clock's pace (60 frames a second) instead of as fast as it goes"},
      {"--get KEY",
       "print a setting and exit; several --get print one line each, in their order (exit 1, "
       "printing none, when one is not set)"},
      {"--set KEY=VALUE",
       "store a setting and exit; several --set are stored together or not at all; known keys "
       "(below) are checked; other keys take a whole number as an integer and anything else as a "
       "string"},
      {"--list-settings", "print every setting the store holds, and the operator's keys with their values, and exit"},
      {"--version", "print the version and exit"},
      {"--help", "print this help and exit"},
      {"--manual-page", "print this help as a manual page (the installed pitcharcade(6)) and exit"},
  };
  return flags;
}

namespace {
// The longest run either flag takes: a billion seconds (some 30 years) is no one's test, and
// its ticks still fit every counter they go into.
constexpr double kLongestRunSeconds = 1e9;
// 1,000,000,000 s x 60 = 60,000,000,000 frames, more than 32 bits hold, so the multiplication is
// done in 64 bits.
constexpr std::int64_t kLongestRunFrames = static_cast<std::int64_t>(kLongestRunSeconds) * 60;
// A host's wait for a guest: a day.
constexpr double kLongestWaitSeconds = 86400.0;

// strtoll stops at the first character it cannot use, so `end` must have reached the end of the
// text: "12x" is refused. errno is cleared first because strtoll sets it on overflow but never
// resets it. A sign is accepted, so callers check the range themselves. `out` is left alone on
// failure.
bool parseInt(const std::string& s, std::int64_t& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || end != s.c_str() + s.size()) return false;
  out = v;
  return true;
}
// Same whole-word rule as parseInt, but `out` may be overwritten even on failure, so callers use
// it only after true. Exponents work ("1e3" is 1000), while "inf" and "nan" are refused by
// isfinite.
bool parseDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out);
}
}  // namespace

// `args` must not include the program's name, since the first word is already read as an option.
// When `error` is set, the options hold only what was read up to then, so look at `error` before
// using them. A bad word after --help still sets `error`, next to the action Help.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  AppOptions& o = cl.options;
  // --frames and --seconds both write o.frames, so these two flags are the only trace of which was
  // given.
  bool framesGiven = false;
  bool secondsGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word as the current flag's value and moves `i` past it, so that the loop does
    // not read it as an option. An empty word counts as missing. Only a leading "--" is refused:
    // "-5" is passed on, and the number checks answer it with their own message.
    auto value = [&](std::string& out) {
      // "--data-dir --events" is a missing value, not a folder called "--events".
      if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
        cl.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    // Returns false only for two different store commands, such as --get followed by --set;
    // repeating the same one is fine. After --help, --version or --manual-page it returns true
    // without changing the action, so later store flags are still parsed but no longer decide what
    // is done.
    auto only = [&](CommandLine::Action action) {
      // --help, --version and --manual-page win over everything; the store commands exclude each other.
      if (cl.action == CommandLine::Action::Help || cl.action == CommandLine::Action::Version ||
          cl.action == CommandLine::Action::ManualPage) {
        return true;
      }
      if (action != CommandLine::Action::Help && action != CommandLine::Action::Version &&
          cl.action != CommandLine::Action::Run && cl.action != action) {
        cl.error = "give one of --get, --set and --list-settings";
        return false;
      }
      cl.action = action;
      return true;
    };
    // Help replaces whatever action was chosen before; --version gives way to Help, and
    // --manual-page to both. The outcome is therefore the same in any order.
    if (a == "--help" || a == "-h") {
      cl.action = CommandLine::Action::Help;
    } else if (a == "--version") {
      if (cl.action != CommandLine::Action::Help) cl.action = CommandLine::Action::Version;
    } else if (a == "--manual-page") {
      if (cl.action != CommandLine::Action::Help && cl.action != CommandLine::Action::Version) {
        cl.action = CommandLine::Action::ManualPage;
      }
    } else if (a == "--list-settings") {
      if (!only(CommandLine::Action::ListSettings)) break;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--events") {
      o.events = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--windowed") {
      o.windowed = true;
    } else if (a == "--scene") {
      // Scene, folder and file values are kept as typed and not looked up here. If such a flag is
      // repeated, the later value replaces the earlier one.
      if (!value(o.scene)) break;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) break;
    } else if (a == "--input-script") {
      if (!value(o.inputScript)) break;
    } else if (a == "--autoplay-style") {
      // The game knows its bot's styles and checks the name.
      if (!value(o.autoplayStyle)) break;
    } else if (a == "--record-input") {
      if (!value(o.recordInput)) break;
    } else if (a == "--record-video") {
      if (!value(o.recordVideo)) break;
      // The name must be longer than the extension, so ".mp4" alone is refused. So is a mixed
      // spelling such as ".Mp4".
      const std::string ext = o.recordVideo.size() > 4 ? o.recordVideo.substr(o.recordVideo.size() - 4) : "";
      if (ext != ".mp4" && ext != ".MP4") {
        cl.error = "--record-video writes an MP4 file: give a name ending in .mp4, not " + quoteValue(o.recordVideo);
        break;
      }
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (a == "--host") {
      // "--host 5000" takes the second word as the port, while "--host --headless" leaves it for
      // the next pass and keeps the default. "--host 70000" is all digits, so it is answered as a
      // bad port; "--host 80a" is not, so "80a" comes back as an unknown option.
      std::uint16_t port = net::kDefaultPort;
      // The port is optional: a next word of digits is it.
      if (i + 1 < args.size() && !args[i + 1].empty() &&
          args[i + 1].find_first_not_of("0123456789") == std::string::npos) {
        std::int64_t n = 0;
        if (!parseInt(args[i + 1], n) || n < 1 || n > 65535) {
          cl.error = "--host takes a port from 1 to 65535, not " + quoteValue(args[i + 1]);
          break;
        }
        port = static_cast<std::uint16_t>(n);
        ++i;
      }
      // A set hostPort is also what marks the run as a host in the checks after the loop.
      o.hostPort = port;
    } else if (a == "--join") {
      if (!value(v)) break;
      std::string address;
      // Starts at the default because ADDRESS may come without a port.
      std::uint16_t port = net::kDefaultPort;
      if (!net::splitAddress(v, address, port) || address.size() > 253) {
        cl.error = "--join needs ADDRESS or ADDRESS:PORT (a port from 1 to 65535), not " + quoteValue(v);
        break;
      }
      o.join = address;
      o.joinPort = port;
    } else if (a == "--host-code") {
      o.hostCode = true;
      // An earlier "--host 5000" keeps its port, and a later one overwrites this default, so the
      // two flags combine in either order.
      if (!o.hostPort) o.hostPort = net::kDefaultPort;
    } else if (a == "--join-code") {
      if (!value(v)) break;
      const auto code = net::lobby::normaliseCode(v);
      if (!code) {
        cl.error = "--join-code takes a match code of six letters and digits such as KQ7-4XM (no 0, O, 1 or I), not " +
                   quoteValue(v);
        break;
      }
      // The code is stored in the form normaliseCode returned, not as it was typed.
      o.joinCode = *code;
    } else if (a == "--relay-only") {
      o.relayOnly = true;
    } else if (a == "--wait") {
      if (!value(v)) break;
      double s = 0.0;
      // Written so that "nan" fails too.
      if (!parseDouble(v, s) || !(s > 0.0 && s <= kLongestWaitSeconds)) {
        cl.error = "--wait needs a number of seconds above 0, up to 86400, not " + quoteValue(v);
        break;
      }
      // `s` is above 0 here, which lets the check after the loop read waitSeconds > 0 as "--wait
      // was given".
      o.waitSeconds = s;
    } else if (a == "--netcode") {
      if (!value(v)) break;
      if (v == "rollback") {
        o.netcode = netmsg::Netcode::Rollback;
      } else if (v == "lockstep") {
        o.netcode = netmsg::Netcode::Lockstep;
      } else {
        cl.error = "--netcode takes rollback or lockstep, not " + quoteValue(v);
        break;
      }
    } else if (a == "--lan-beacon") {
      o.lanBeacon = true;
    } else if (a == "--replay") {
      if (!value(o.replay)) break;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) break;
    } else if (a == "--frames") {
      if (!value(v)) break;
      std::int64_t n = 0;
      // Zero frames is allowed here; only --record-video objects to it, after the loop.
      if (!parseInt(v, n) || n < 0 || n > kLongestRunFrames) {
        cl.error = "--frames needs a whole number of frames from 0 to " + std::to_string(kLongestRunFrames) + ", not " +
                   quoteValue(v);
        break;
      }
      o.frames = n;
      framesGiven = true;
    } else if (a == "--seconds") {
      if (!value(v)) break;
      double s = 0.0;
      if (!parseDouble(v, s) || s < 0.0 || s > kLongestRunSeconds) {
        cl.error = "--seconds needs a number of seconds from 0 to 1000000000, not " + quoteValue(v);
        break;
      }
      // Rounded to the nearest frame: 0.5 s is 30 frames, 1.01 s (60.6) is 61 and 0.001 s (0.06)
      // is 0. The longest time gives exactly kLongestRunFrames, so both flags share one limit.
      o.frames = static_cast<std::int64_t>(std::llround(s * 60.0));
      secondsGiven = true;
    } else if (a == "--seed") {
      if (!value(v)) break;
      std::int64_t n = 0;
      // Parsed as a signed number, so the largest seed is 2^63 - 1, and the cast below cannot
      // change the value.
      if (!parseInt(v, n) || n < 0) {
        cl.error = "--seed needs a whole number, 0 or more, not " + quoteValue(v);
        break;
      }
      o.seed = static_cast<std::uint64_t>(n);
      // Tells a seed that was typed from the default, even when the two numbers are equal.
      o.seedGiven = true;
    } else if (a == "--get") {
      // The value is taken first, so a missing one is reported before any clash of commands. Keys
      // add up in the order given, and repeats are kept.
      if (!value(v) || !only(CommandLine::Action::Get)) break;
      cl.gets.push_back(v);
    } else if (a == "--set") {
      if (!value(v)) break;
      // The first '=' splits the word: "a=b=c" stores "b=c" under "a", and "a=" stores an empty
      // value. An empty key is refused. Whether the key is known or its value fits is not judged
      // here.
      const auto eq = v.find('=');
      if (eq == std::string::npos || eq == 0) {
        cl.error = "--set needs KEY=VALUE, not " + quoteValue(v);
        break;
      }
      if (!only(CommandLine::Action::Set)) break;
      const std::string key = v.substr(0, eq);
      // Two values for one key: which was meant cannot be told.
      if (std::any_of(cl.sets.begin(), cl.sets.end(), [&](const auto& s) { return s.first == key; })) {
        cl.error = "--set gives " + quoteValue(key) + " twice";
        break;
      }
      cl.sets.emplace_back(key, v.substr(eq + 1));
    } else {
      // Options must match exactly, so "--frames=5" and a bare word both end up here.
      cl.error = "unknown option " + quoteValue(a) + " (try --help)";
      break;
    }
  }
  // Each check from here on first tests that `error` is empty, so the earliest complaint is the
  // one that stays. They run whatever the action is, so clashing run flags are also reported
  // beside --get or --help.
  if (cl.error.empty() && framesGiven && secondsGiven) cl.error = "give either --frames or --seconds, not both";
  if (cl.error.empty() && !o.recordInput.empty() && !o.autoplay)
    cl.error = "--record-input records the bot: give --autoplay too";
  // Also catches a --seconds value so small that it rounds to no frames.
  if (cl.error.empty() && !o.recordVideo.empty() && o.frames == 0)
    cl.error = "--record-video needs a run of at least one frame";
  if (cl.error.empty() && !o.replay.empty() && (o.autoplay || !o.inputScript.empty())) {
    cl.error = "--replay plays the recorded input: give no --autoplay or --input-script with it";
  }
  // --host-code sets hostPort as well, so combining it with --join is refused here too.
  if (cl.error.empty() && o.hostPort && !o.join.empty()) cl.error = "give either --host or --join, not both";
  if (cl.error.empty() && !o.joinCode.empty() && (o.hostPort || !o.join.empty())) {
    cl.error = "--join-code joins by code: give no --host, --host-code or --join with it";
  }
  if (cl.error.empty() && o.online() && !o.replay.empty()) {
    cl.error = "--replay plays a recorded match: give no --host or --join with it";
  }
  // Testing hostPort alone covers both ways of hosting, because --host-code fills it in.
  if (cl.error.empty() && o.waitSeconds > 0.0 && !o.hostPort) {
    cl.error = "--wait is how long a host waits for a guest: give --host or --host-code with it";
  }
  // Either side of a match by code may ask for the relay, so one of the two code flags is enough.
  if (cl.error.empty() && o.relayOnly && !o.hostCode && o.joinCode.empty()) {
    cl.error = "--relay-only is for a match by code: give --host-code or --join-code too";
  }
  if (cl.error.empty() && o.realtime && !o.headless) cl.error = "--realtime paces a headless run: give --headless too";
  if (cl.error.empty() && !o.autoplayStyle.empty() && !o.autoplay)
    cl.error = "--autoplay-style styles the bot: give --autoplay too";
  return cl;
}

}  // namespace pa
