#pragma once
// The words a game and the match-code lobby say to each other: one line of printable ASCII per
// message, words split by single spaces, at most kMaxLine bytes. Both ends treat the other as
// outside input: every reader here checks the length, the characters and the number of words.
//
//   game -> lobby   HOST <version>                   a code, please
//                   JOIN <code> <version>            the host of this code, please
//                   ICE <ufrag> <pwd>, CAND <line> (at most kMaxCandidates), DONE
//                                                    this side's connectivity card
//   lobby -> game   CODE <code> <seconds>            the host's code and how long it lives
//                   RELAY <host> <port> <user> <password>
//                                                    the STUN and TURN server and a credential
//                   ICE / CAND / DONE                the other side's card
//                   ERROR <reason> [<detail>]        see Reason; the lobby closes after it
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pa::net::lobby {

// The TCP port a lobby listens on when its address names none.
inline constexpr std::uint16_t kDefaultPort = 47120;
inline constexpr std::size_t kMaxLine = 512;
inline constexpr std::size_t kMaxCandidates = 16;
inline constexpr std::size_t kMaxWord = 256;
// A code is six symbols of 32 (30 bits), shown as two groups of three. The symbols leave out
// 0, O, 1 and I, which read alike.
inline constexpr std::string_view kCodeSymbols = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
inline constexpr std::size_t kCodeLength = 6;

enum class Reason : std::int32_t {
  Unknown,    // no such code (never issued, expired or its host gone)
  Full,       // the code's match has its guest, or was played
  Version,    // the host plays another version (detail: the host's)
  Limit,      // too many tries from this address, or the lobby is full
  Malformed,  // a message the lobby could not read
  Expired,    // (to a host) the code's time is up
  Timeout,    // the other side or this one said nothing in time
  Other       // a reason this game does not know
};
const char* reasonWord(Reason r);
Reason reasonFromWord(std::string_view w);

// Six random bytes make one code ("KQ7-4XM"); each byte picks a symbol (32 divides 256, so
// every symbol is equally likely).
std::string makeCode(const std::array<std::uint8_t, kCodeLength>& random);
// A code as a person may type it (any case, with or without the dash or spaces) in the form
// makeCode gives; nothing when it is not a code.
std::optional<std::string> normaliseCode(std::string_view typed);

// A line's words; nothing when the line is empty, too long, or holds a byte outside 0x21..0x7e
// other than the single spaces between words. A CAND line keeps its rest as one word.
std::optional<std::vector<std::string>> splitLine(std::string_view line);
// A version, an ICE user fragment or password, a relay's host or user: 1..kMaxWord of
// letters, digits and "+-./:=_~".
bool plainWord(std::string_view w);

// One side's connectivity card.
struct Card {
  std::string ufrag;
  std::string pwd;
  std::vector<std::string> candidates;
};
std::vector<std::string> cardLines(const Card& card);

// Reads a card line by line; a line that does not fit makes it fail.
class CardReader {
 public:
  enum class Step : std::int32_t { More, Done, Bad };
  Step feed(const std::vector<std::string>& words);
  const Card& card() const { return card_; }

 private:
  Card card_;
  bool started_ = false;
};

struct Relay {
  std::string host;
  std::uint16_t port = 0;
  std::string user;
  std::string password;
};
std::string relayLine(const Relay& relay);
std::optional<Relay> readRelay(const std::vector<std::string>& words);

}  // namespace pa::net::lobby
