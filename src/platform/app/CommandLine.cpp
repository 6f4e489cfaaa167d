#include "platform/app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace pa {

const char* usageText() {
  return "usage: pitcharcade [--scene NAME|INDEX] [--headless] [--frames N | --seconds S] [--seed N]\n"
         "                   [--data-dir DIR] [--input-script FILE] [--events] [--windowed]\n"
         "                   [--screenshot PATH] [--autoplay [--record-input FILE]]\n"
         "       pitcharcade [--data-dir DIR] --get KEY\n"
         "       pitcharcade [--data-dir DIR] --set KEY=VALUE\n";
}

namespace {
bool parseInt(const std::string& s, std::int64_t& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || end != s.c_str() + s.size()) return false;
  out = v;
  return true;
}
bool parseDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out);
}
}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  AppOptions& o = cl.options;
  bool framesGiven = false;
  bool secondsGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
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
    if (a == "--help" || a == "-h") {
      cl.action = CommandLine::Action::Help;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--events") {
      o.events = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--windowed") {
      o.windowed = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) break;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) break;
    } else if (a == "--input-script") {
      if (!value(o.inputScript)) break;
    } else if (a == "--record-input") {
      if (!value(o.recordInput)) break;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) break;
    } else if (a == "--frames") {
      if (!value(v)) break;
      std::int64_t n = 0;
      if (!parseInt(v, n) || n < 0) {
        cl.error = "--frames needs a whole number of frames, 0 or more, not '" + v + "'";
        break;
      }
      o.frames = n;
      framesGiven = true;
    } else if (a == "--seconds") {
      if (!value(v)) break;
      double s = 0.0;
      if (!parseDouble(v, s) || s < 0.0 || s > 1e9) {
        cl.error = "--seconds needs a number of seconds, 0 or more, not '" + v + "'";
        break;
      }
      o.frames = static_cast<std::int64_t>(std::llround(s * 60.0));
      secondsGiven = true;
    } else if (a == "--seed") {
      if (!value(v)) break;
      std::int64_t n = 0;
      if (!parseInt(v, n) || n < 0) {
        cl.error = "--seed needs a whole number, 0 or more, not '" + v + "'";
        break;
      }
      o.seed = static_cast<std::uint64_t>(n);
      o.seedGiven = true;
    } else if (a == "--get") {
      if (!value(cl.key)) break;
      if (cl.action == CommandLine::Action::Set) {
        cl.error = "give either --get or --set, not both";
        break;
      }
      cl.action = CommandLine::Action::Get;
    } else if (a == "--set") {
      if (!value(v)) break;
      const auto eq = v.find('=');
      if (eq == std::string::npos || eq == 0) {
        cl.error = "--set needs KEY=VALUE, not '" + v + "'";
        break;
      }
      if (cl.action == CommandLine::Action::Get) {
        cl.error = "give either --get or --set, not both";
        break;
      }
      cl.key = v.substr(0, eq);
      cl.value = v.substr(eq + 1);
      cl.action = CommandLine::Action::Set;
    } else {
      cl.error = "unknown option '" + a + "' (try --help)";
      break;
    }
  }
  if (cl.error.empty() && framesGiven && secondsGiven) cl.error = "give either --frames or --seconds, not both";
  if (cl.error.empty() && !o.recordInput.empty() && !o.autoplay) cl.error = "--record-input records the bot: give --autoplay too";
  return cl;
}

}  // namespace pa
