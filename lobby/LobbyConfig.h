#pragma once
// The lobby's settings: a file of "key = value" lines ('#' starts a comment), then the command
// line over it. Keys: listen (ADDRESS:PORT), turn-host, turn-port, turn-secret-file (a file
// whose first line is coturn's static-auth-secret), credential-seconds.
#include <cstdint>
#include <string>
#include <vector>

#include "TurnCredentials.h"

namespace pa::lobby {

struct Config {
  std::string listenHost = "0.0.0.0";
  std::uint16_t listenPort = net::lobby::kDefaultPort;
  TurnConfig turn;
  std::string secretFile;
};

// Applies one setting; false with `error` set for an unknown key or a bad value.
bool setOption(Config& config, const std::string& key, const std::string& value, std::string& error);
// Reads a settings file over `config`; false with `error` naming the file and line.
bool readConfigFile(Config& config, const std::string& path, std::string& error);
// Reads the secret file (when named) and checks that everything a lobby needs is there.
bool finishConfig(Config& config, std::string& error);

}  // namespace pa::lobby
