#pragma once
// Short-lived credentials for the relay in coturn's shared-secret scheme (its use-auth-secret
// and static-auth-secret): the user name is "<expiry>:<tag>" with the expiry in Unix seconds,
// the password base64(HMAC-SHA1(secret, user name)). coturn checks both without asking us.
#include <cstdint>
#include <string>

#include "platform/net/LobbyProtocol.h"

namespace pa::lobby {

struct TurnConfig {
  std::string host;           // what the games are told: a name or an address
  std::uint16_t port = 3478;  // STUN and TURN over UDP
  std::string secret;
  std::int64_t lifetimeSeconds = 3 * 3600;  // a match and its lobby with room to spare
};

std::string turnPassword(const std::string& secret, const std::string& user);
// The credential for a connection, `tag` naming it (the code), issued at Unix time `now`.
net::lobby::Relay turnCredential(const TurnConfig& config, std::int64_t now, const std::string& tag);

}  // namespace pa::lobby
