/*
 * Builds the user name first and signs that exact text, so the password covers both expiry and
 * tag; a failing HMAC yields an empty password.
 */
#include "TurnCredentials.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <vector>

namespace pa::lobby {

std::string turnPassword(const std::string& secret, const std::string& user) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!HMAC(EVP_sha1(), secret.data(), static_cast<int>(secret.size()),
            reinterpret_cast<const unsigned char*>(user.data()), user.size(), mac, &length)) {
    return {};
  }
  // HMAC-SHA1 gives 20 bytes: 4 * 7 = 28 characters, plus one for the NUL that EVP_EncodeBlock
  // writes but does not count.
  std::vector<unsigned char> text(4 * ((length + 2) / 3) + 1);
  const int n = EVP_EncodeBlock(text.data(), mac, static_cast<int>(length));
  return std::string(reinterpret_cast<const char*>(text.data()), static_cast<std::size_t>(n));
}

net::lobby::Relay turnCredential(const TurnConfig& config, std::int64_t now, const std::string& tag) {
  const std::string user = std::to_string(now + config.lifetimeSeconds) + ":" + tag;
  return {config.host, config.port, user, turnPassword(config.secret, user)};
}

}  // namespace pa::lobby
