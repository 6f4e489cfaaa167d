#pragma once
// The messages two game processes exchange in an online match, and their bytes. Decoding takes
// anything (the peer is not trusted): every size is capped, every string printable, every
// count bounded, and a message with a byte too many or too few is no message at all.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace pa::netmsg {

// "PAN" and the protocol's version: a peer speaking another one is refused at once.
inline constexpr std::uint32_t kProtocol = 0x50414e03u;
// The versions before: the first had no data parts in its Hello, the second no netcode and
// no lead in its Inputs.
inline constexpr std::uint32_t kProtocolNoParts = 0x50414e01u;
inline constexpr std::uint32_t kProtocolNoNetcode = 0x50414e02u;
// How the two sides keep in step: each tick waits for both sides' frames, or each side plays
// on guessing the other's and goes back when a guess was wrong.
enum class Netcode : std::int32_t { Lockstep = 0, Rollback = 1 };
inline constexpr std::size_t kMaxText = 200;               // a version, a refusal, a field's value
inline constexpr std::size_t kMaxFields = 16;              // a side's choices before a match
inline constexpr std::size_t kMaxHeaderBytes = 12 * 1024;  // a match's starting header
inline constexpr std::size_t kMaxFrames = 64;              // tick inputs in one packet
inline constexpr std::size_t kMaxDataParts = 16;           // the parts of the game's data in a Hello

struct Hello {
  std::uint32_t protocol = kProtocol;
  std::string gameVersion;
  std::uint64_t dataHash = 0;            // every data file the match reads, so both play the same match
  std::vector<std::uint64_t> dataParts;  // the same in parts, to name the one that differs
  Netcode netcode = Netcode::Rollback;   // both must play the same
};
struct Refuse {
  std::string reason;
};
// A side's choices before a match ("team" = "Italy"), sent whole each time they change.
struct Setup {
  std::vector<std::pair<std::string, std::string>> fields;
};
struct Ready {
  bool ready = false;
};
// The host starts the match: the starting header both machines build the scene from.
struct Start {
  std::string header;
};
// A side's inputs for ticks first .. first + frames.size() - 1, and the last tick of the
// other side's that arrived in order (what need not be sent again).
// `lead`: how many ticks the sender has run past the newest frame it knows of the receiver's
// (negative: it knows frames of ticks it has not run; rollback's time sync compares both
// sides' leads; lockstep sends 0).
struct Inputs {
  std::uint32_t first = 0;
  std::uint32_t ack = 0;
  std::vector<std::uint16_t> frames;
  std::int8_t lead = 0;
};
struct Hash {
  std::uint32_t second = 0;
  std::uint64_t value = 0;
};
// The host's new input delay from tick `at` on.
struct Delay {
  std::uint32_t at = 0;
  std::uint8_t ticks = 0;
};
struct Leave {};
struct Alive {};
// The match is over for the sender after tick `tick`.
struct Done {
  std::uint32_t tick = 0;
};

using Message = std::variant<Hello, Refuse, Setup, Ready, Start, Inputs, Hash, Delay, Leave, Alive, Done>;

std::vector<std::uint8_t> encode(const Message& m);
std::optional<Message> decode(std::span<const std::uint8_t> bytes);

// Printable ASCII without control characters, at most `max` bytes.
bool plainText(const std::string& s, std::size_t max);

}  // namespace pa::netmsg
