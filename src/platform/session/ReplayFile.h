#pragma once
// The replay file: a line-based text that is written as the match goes, so a crash or a kill
// leaves a readable file of the match so far (a torn last line is ignored on reading).
//   pitcharcade-replay 2            format version (1 reads too: it has no block lines)
//   game-version 0.9.0              the game that wrote it (PA_VERSION)
//   seed <4 x 16 hex digits>        the random numbers' state at the scene's load
//   scene 2 Stadium1                build index and name
//   setting Local text France       a store key as it stood at the load ("int N", "absent")
//   state mode -1                   a value the game keeps outside the store
//   held <name>                     a button held when the scene loaded
//   axis-start <raw> <smooth> <name>
//   start
//   <tick> down|up|tap|retap <name> a button's edge in that tick (tap: down and up, ends
//                                   released; retap: up and down, ends held)
//   <tick> axis <raw> <name>        an axis's new raw value
//   <tick> block | unblock          from that tick the game reads no input (a card owns the
//                                   screen), or reads it again
//   hash <second> <16 hex digits>   the game's state hash after tick second * 60
//   end <tick>                      the match is over after that tick
// Everything read back is outside input: sizes are capped, names must be input names, numbers
// finite, ticks in order.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pa::replay {

inline constexpr int kFormatVersion = 2;
// The oldest format this game still plays.
inline constexpr int kOldestFormatVersion = 1;
inline constexpr const char* kMagic = "pitcharcade-replay";
inline constexpr std::int64_t kTicksPerSecond = 60;
// A whole match at the longest length option writes a few megabytes; this is no replay.
inline constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;
inline constexpr std::size_t kMaxLineBytes = 512;
// A header holds a dozen settings and a few held names.
inline constexpr std::size_t kMaxHeaderLines = 256;
// Three hours of ticks, the longest a match may run (a headless one ends there): a file that
// goes further is no match and is refused.
inline constexpr std::int64_t kMaxTick = 60LL * 60 * 60 * 3;
// What the list of replays reads of each file: a header is far shorter.
inline constexpr std::size_t kMaxHeaderBytes = kMaxHeaderLines * kMaxLineBytes;

struct Setting {
  enum class Kind : std::int32_t { Absent, Text, Number };
  std::string key;
  Kind kind = Kind::Absent;
  std::string text;
  std::int32_t number = 0;
};

struct StateValue {
  std::string key;
  std::string value;
};

struct AxisStart {
  std::string name;
  float raw = 0.0f;
  float smooth = 0.0f;
};

struct Header {
  int formatVersion = kFormatVersion;
  std::string gameVersion;
  std::array<std::uint64_t, 4> seed{};  // the engine's random numbers, as Random::state()
  int sceneIndex = 0;
  std::string sceneName;
  std::vector<Setting> settings;
  std::vector<StateValue> state;
  std::vector<std::string> held;
  std::vector<AxisStart> axes;
};

struct Change {
  enum class Kind : std::int32_t { Down, Up, Tap, Retap, Axis, Block, Unblock };
  std::int64_t tick = 0;
  Kind kind = Kind::Down;
  std::string name;
  float value = 0.0f;
};

struct Hash {
  std::int64_t second = 0;
  std::uint64_t value = 0;
};

struct Replay {
  Header header;
  std::vector<Change> changes;  // tick order
  std::vector<Hash> hashes;     // second order
  std::optional<std::int64_t> endTick;
  // The last tick the file knows about (the end, or how far a cut file got).
  std::int64_t lastTick = 0;
  // Empty when the file is whole; else one line on what stopped the reading (a cut, a bad
  // line), the data before it kept.
  std::string problem;
};

// Whether a text may stand as an input name in a replay.
using NameCheck = std::function<bool(std::string_view)>;

// Header lines (up to and with "start"), each ending in '\n'.
std::string headerText(const Header& h);
std::string changeLine(const Change& c);
std::string hashLine(const Hash& h);
std::string endLine(std::int64_t tick);
// A float as text that reads back to the same bits.
std::string floatText(float v);

// Whether the file holds every hash the recorder writes for the ticks it knows (one a second
// from second 1); a file without them cannot show that it plays as recorded.
bool hashesComplete(const Replay& r);

// Reads a replay. Nothing when it cannot be played at all (another format or game version,
// a damaged or cut header, a tick past kMaxTick), with `error` set to one line; otherwise what
// could be read, with `problem` set when the file stops early.
std::optional<Replay> parseReplay(std::string_view text, const std::string& gameVersion, const NameCheck& isName,
                                  std::string& error);
std::optional<Replay> loadReplay(const std::string& path, const std::string& gameVersion, const NameCheck& isName,
                                 std::string& error);
// Reads only the header (what a list shows), at most kMaxHeaderBytes of the file.
std::optional<Header> loadReplayHeader(const std::string& path, const std::string& gameVersion, const NameCheck& isName,
                                       std::string& error);

}  // namespace pa::replay
