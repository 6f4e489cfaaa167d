/*
 * Turns text settings into a checked Config. Settings-file lines and command-line options both end
 * in setOption, so a value meets the same checks from either source and the later call wins.
 * finishConfig has to run after them, since only then is it settled which secret file to read.
 * Failures come back as false with a message in error; settings applied before the failure stay in
 * config.
 */
#include "LobbyConfig.h"

#include <fstream>

namespace pa::lobby {

namespace {
std::string trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  const auto b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

bool number(const std::string& v, long lo, long hi, long& out) {
  // Nine digits at most, 999999999, fit even a 32-bit long, so the sum below cannot overflow; out
  // is written only on success.
  if (v.empty() || v.size() > 9) return false;
  long n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n < lo || n > hi) return false;
  out = n;
  return true;
}
}  // namespace

bool setOption(Config& config, const std::string& key, const std::string& value, std::string& error) {
  long n = 0;
  if (key == "listen") {
    // Port 0 lets the system choose (tests); the lobby prints the one it got.
    const auto colon = value.rfind(':');
    if (colon == std::string::npos || colon == 0 || !number(value.substr(colon + 1), 0, 65535, n)) {
      error = "listen takes ADDRESS:PORT, not '" + value + "'";
      return false;
    }
    config.listenHost = value.substr(0, colon);
    config.listenPort = static_cast<std::uint16_t>(n);
  } else if (key == "turn-host") {
    if (!net::lobby::plainWord(value)) {
      error = "turn-host takes a name or an address, not '" + value + "'";
      return false;
    }
    config.turn.host = value;
  } else if (key == "turn-port") {
    if (!number(value, 1, 65535, n)) {
      error = "turn-port takes a port from 1 to 65535, not '" + value + "'";
      return false;
    }
    config.turn.port = static_cast<std::uint16_t>(n);
  } else if (key == "turn-secret-file") {
    config.secretFile = value;
  } else if (key == "credential-seconds") {
    if (!number(value, 60, 7 * 24 * 3600, n)) {
      error = "credential-seconds takes 60 to 604800, not '" + value + "'";
      return false;
    }
    config.turn.lifetimeSeconds = n;
  } else {
    error = "unknown setting '" + key + "'";
    return false;
  }
  return true;
}

bool readConfigFile(Config& config, const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    line = trim(line);
    if (line.empty()) continue;
    // Only the first '=' splits, so a value may contain more of them.
    const auto eq = line.find('=');
    std::string why;
    if (eq == std::string::npos) {
      why = "a line is \"key = value\"";
    } else if (!setOption(config, trim(line.substr(0, eq)), trim(line.substr(eq + 1)), why)) {
    } else {
      // Reached only when setOption took the value; the two branches above fall through to the
      // error with why filled in.
      continue;
    }
    error = path + ":" + std::to_string(number) + ": " + why;
    return false;
  }
  return true;
}

bool finishConfig(Config& config, std::string& error) {
  if (!config.secretFile.empty()) {
    std::ifstream in(config.secretFile);
    std::string secret;
    if (!in || !std::getline(in, secret)) {
      error = config.secretFile + ": cannot be read (it holds coturn's static-auth-secret)";
      return false;
    }
    config.turn.secret = trim(secret);
  }
  // Measured after trimming, so blanks around the secret do not count towards the 16.
  if (config.turn.secret.size() < 16) {
    error =
        "no relay secret of 16 characters or more: set turn-secret-file to a file holding coturn's "
        "static-auth-secret";
    return false;
  }
  if (config.turn.host.empty()) {
    error = "no relay: set turn-host to the name or address of the coturn server";
    return false;
  }
  return true;
}

}  // namespace pa::lobby
