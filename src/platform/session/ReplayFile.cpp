/*
 * Turns a recording into text lines and reads such text back into a Replay. Writing is a set of
 * stateless formatters, one for the header and one for each kind of body line. Reading runs
 * through one Parser, which splits the text into lines and gives each to the header reader until
 * "start" and to the body reader after it. Both fill the same Replay, whose lastTick rises as
 * lines are accepted and sets the lowest tick the next line may carry. Trouble in the header
 * yields an error and no Replay, while a damaged body line keeps what came before it and sets
 * problem.
 */
#include "platform/session/ReplayFile.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "platform/core/Quote.h"
#include "platform/resources/FileRead.h"

namespace pa::replay {

namespace {

// These words are the file format: readChange compares against the same spellings, so a word
// changed here must change there too, and files already written would no longer read.
const char* kindWord(Change::Kind k) {
  switch (k) {
    case Change::Kind::Down:
      return "down";
    case Change::Kind::Up:
      return "up";
    case Change::Kind::Tap:
      return "tap";
    case Change::Kind::Retap:
      return "retap";
    case Change::Kind::Axis:
      return "axis";
    case Change::Kind::Block:
      return "block";
    case Change::Kind::Unblock:
      return "unblock";
  }
  // Reached only by a value outside the enumerators, since each of them returns above.
  return "down";
}

// A whole number past `most`, however many digits it has: no tick of a match goes there, so
// the file is refused rather than read as damaged.
bool pastMost(std::string_view t, std::int64_t most) {
  // An empty or non-numeric word is not "past" anything; it is left to wholeNumber, whose refusal
  // means damage rather than a refused file.
  if (t.empty()) return false;
  for (const char c : t) {
    if (c < '0' || c > '9') return false;
  }
  // Eighteen digits always fit a 64-bit number.
  return t.size() > 18 || std::stoll(std::string(t)) > most;
}

// Both bounds are inclusive, and out is written only on success. The 20 characters allowed are the
// length of the lowest 64-bit value with its sign.
bool wholeNumber(std::string_view t, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  if (t.empty() || t.size() > 20) return false;
  // The view points into the middle of a larger text with no terminator, which strtoll needs,
  // hence the copy.
  const std::string s(t);
  char* end = nullptr;
  // strtoll reports overflow only through errno and leaves it alone on success, so an old value
  // must be cleared first.
  errno = 0;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  // end must reach the end of the copy, so "12x" fails instead of reading as 12.
  if (errno != 0 || end != s.c_str() + s.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool unsignedNumber(std::string_view t, int base, std::uint64_t& out) {
  // strtoull accepts a minus sign and wraps the value, so "-1" would become the largest 64-bit
  // number; signs are turned away before it runs.
  if (t.empty() || t.size() > 20 || t[0] == '-' || t[0] == '+') return false;
  const std::string s(t);
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(s.c_str(), &end, base);
  if (errno != 0 || end != s.c_str() + s.size()) return false;
  out = v;
  return true;
}

bool finiteFloat(std::string_view t, float lo, float hi, float& out) {
  if (t.empty() || t.size() > 32) return false;
  const std::string s(t);
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  // strtof also accepts "nan" and "inf". A NaN passes both range comparisons because each is
  // false, so the finite test has to be there; it also catches overflow, which strtof returns as
  // infinity.
  if (end != s.c_str() + s.size() || !std::isfinite(v) || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Splits off the first word; the rest (which may hold blanks, as input names do) stays.
std::string_view word(std::string_view& rest) {
  // "down joystick button 10" gives "down" and leaves "joystick button 10". With no blank left the
  // whole text is the word and the rest becomes empty; two blanks in a row give an empty word.
  const auto space = rest.find(' ');
  std::string_view w = rest.substr(0, space);
  rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
  return w;
}

// Settings keys and state keys: a plain identifier.
bool plainKey(std::string_view k) {
  if (k.empty() || k.size() > 64) return false;
  for (char c : k) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// The bytes are taken as unsigned so that those from 0x80 up, as in UTF-8 names, pass. Tabs and
// carriage returns do not, so a file with CRLF line ends is damaged from its first line.
bool printable(std::string_view t) {
  for (unsigned char c : t) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

}  // namespace

std::string floatText(float v) {
  char buf[32];
  // Nine significant digits are enough to tell any two 32-bit floats apart; fewer could read back
  // as a neighbouring value.
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

// The values are written as they are, without escaping: a line break inside a name or a text would
// split its line and the reader would see two.
std::string headerText(const Header& h) {
  std::string t = std::string(kMagic) + " " + std::to_string(kFormatVersion) + "\n";
  t += "game-version " + h.gameVersion + "\n";
  t += "seed";
  for (const std::uint64_t w : h.seed) {
    char buf[24];
    // Padded to 16 digits because readSeed takes no other width.
    std::snprintf(buf, sizeof buf, " %016" PRIx64, w);
    t += buf;
  }
  t += "\n";
  t += "scene " + std::to_string(h.sceneIndex) + " " + h.sceneName + "\n";
  for (const auto& s : h.settings) {
    t += "setting " + s.key;
    if (s.kind == Setting::Kind::Absent) t += " absent\n";
    if (s.kind == Setting::Kind::Number) t += " int " + std::to_string(s.number) + "\n";
    if (s.kind == Setting::Kind::Text) t += " text " + s.text + "\n";
  }
  for (const auto& s : h.state) t += "state " + s.key + " " + s.value + "\n";
  for (const auto& n : h.held) t += "held " + n + "\n";
  // The name goes last on the line because it may hold blanks; the numbers before it are split off
  // word by word.
  for (const auto& a : h.axes) t += "axis-start " + floatText(a.raw) + " " + floatText(a.smooth) + " " + a.name + "\n";
  return t + "start\n";
}

// An axis at tick 12 gives "12 axis 0.5 Horizontal", a button "12 down space", and a block just
// "12 block", since readChange wants nothing after that word.
std::string changeLine(const Change& c) {
  std::string t = std::to_string(c.tick) + " " + kindWord(c.kind);
  if (c.kind == Change::Kind::Block || c.kind == Change::Kind::Unblock) return t + "\n";
  t += " ";
  if (c.kind == Change::Kind::Axis) t += floatText(c.value) + " ";
  return t + c.name + "\n";
}

std::string hashLine(const Hash& h) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "hash %" PRId64 " %016" PRIx64 "\n", h.second, h.value);
  return buf;
}

std::string endLine(std::int64_t tick) {
  return "end " + std::to_string(tick) + "\n";
}

namespace {

// A number past the longest match refuses the whole file: no recording goes there.
constexpr const char* kTooLong = "goes on longer than any match";

// Reads a replay's text a line at a time: its header up to "start", which either holds or
// refuses the whole file, then its body, where each line either extends what is known or
// stops the reading there.
class Parser {
 public:
  // Keeps references to all three arguments, so they must outlive the parser. Results gather in r_
  // and are never reset, so each text needs a new Parser.
  Parser(const std::string& gameVersion, const NameCheck& isName, std::string& error)
      : gameVersion_(gameVersion), isName_(isName), error_(error) {}

  // The header alone when `headerOnly` (the rest of the text may be missing).
  std::optional<Replay> parse(std::string_view text, bool headerOnly);

 private:
  // What one line leaves the reading to do.
  enum class Step : std::int32_t { Next, Started, Refused, Damaged };

  Step readHeaderLine(std::size_t lineNo, std::string_view w, std::string_view rest);
  Step readFormat(std::string_view w, std::string_view rest);
  bool readSeed(std::string_view rest);
  bool readScene(std::string_view rest);
  bool readSetting(std::string_view rest);
  bool readAxisStart(std::string_view rest);
  Step readBodyLine(std::string_view w, std::string_view rest);
  Step readHash(std::string_view rest);
  Step readEnd(std::string_view rest);
  bool readChange(std::int64_t tick, std::string_view rest);

  // Returns the step so that a reader can set the error and leave in one statement. Even in the
  // body this throws away what was read, unlike Damaged.
  Step refuse(std::string why) {
    error_ = std::move(why);
    return Step::Refused;
  }
  // What was read before a damaged or missing line, with the reason.
  Replay cut(std::string problem) {
    // A cut after a tick's first change may have lost the rest of that tick's changes.
    if (lastWasChange_ && r_.lastTick > 0) --r_.lastTick;
    // Cut right after a change at tick 100, the replay reports lastTick 99, though that change
    // stays in the list. After a hash line lastTick stands, as the hash vouches for its tick.
    r_.problem = std::move(problem);
    return r_;
  }
  // The caller's check runs last, so it only sees text that is short, printable and not empty.
  bool nameOk(std::string_view n) const { return !n.empty() && n.size() <= 64 && printable(n) && isName_(n); }

  const std::string& gameVersion_;
  const NameCheck& isName_;
  std::string& error_;
  Replay r_;
  // Set by the lines a header cannot do without; "start" looks at them.
  bool sawSeed_ = false, sawScene_ = false, sawVersion_ = false;
  // Whether the last accepted body line was an input change, which is what cut needs to know.
  bool lastWasChange_ = false;
};

std::optional<Replay> Parser::parse(std::string_view text, bool headerOnly) {
  // Checked here as well as at the file read, because parseReplay may be handed text from
  // elsewhere.
  if (text.size() > kMaxFileBytes) {
    error_ = "is larger than any replay";
    return std::nullopt;
  }
  std::size_t at = 0;
  std::size_t lineNo = 0;
  bool inBody = false;
  while (at < text.size()) {
    const std::size_t nl = text.find('\n', at);
    if (nl == std::string_view::npos) break;  // a torn last line: as if cut before it
    const std::string_view line = text.substr(at, nl - at);
    at = nl + 1;
    ++lineNo;
    const std::string where = "line " + std::to_string(lineNo);
    std::string_view rest = line;
    const std::string_view w = word(rest);
    // Damaged unless a reader says otherwise, so a line that is too long or holds control
    // characters needs no branch of its own.
    Step step = Step::Damaged;
    if (line.size() <= kMaxLineBytes && printable(line)) {
      step = inBody ? readBodyLine(w, rest) : readHeaderLine(lineNo, w, rest);
    }
    if (step == Step::Refused) return std::nullopt;
    if (step == Step::Damaged) {
      // The same damage has two outcomes: past "start" the lines before it are still worth
      // playing, but a header with a hole in it could not set up the scene.
      if (inBody) return cut("is damaged at " + where);
      error_ = "is damaged (" + where + ")";
      return std::nullopt;
    }
    if (step == Step::Started) {
      inBody = true;
      // Returns before the body is looked at, so endTick is unset and problem empty whatever
      // follows. That lets loadReplayHeader pass a text that stops in mid-body.
      if (headerOnly) return r_;
    }
  }
  if (!inBody) {
    error_ = "is cut short in its header";
    return std::nullopt;
  }
  // Every line was good but no "end" came, as when the game was killed while recording.
  if (!r_.endTick) return cut("is cut short");
  return r_;
}

Parser::Step Parser::readHeaderLine(std::size_t lineNo, std::string_view w, std::string_view rest) {
  Header& h = r_.header;
  if (lineNo > kMaxHeaderLines) return refuse("is damaged (no start of play in its header)");
  // The format is settled before any other line is read, so a file of an unknown format is refused
  // for that and not for a line this parser cannot read.
  if (lineNo == 1) return readFormat(w, rest);
  bool ok = true;
  if (w == "game-version") {
    h.gameVersion = std::string(rest);
    sawVersion_ = true;
    // The match must be exact.
    if (h.gameVersion != gameVersion_) {
      return refuse("was recorded by version " + quoteValue(h.gameVersion) + " of the game; this is " + gameVersion_);
    }
  } else if (w == "seed") {
    ok = sawSeed_ = readSeed(rest);
  } else if (w == "scene") {
    ok = sawScene_ = readScene(rest);
  } else if (w == "setting") {
    ok = readSetting(rest);
  } else if (w == "state") {
    // Members in a braced list are initialized left to right, so word takes the key off rest
    // before rest is copied as the value. With parentheses or swapped members that order would be
    // lost.
    StateValue v{std::string(word(rest)), std::string(rest)};
    ok = plainKey(v.key) && h.state.size() < 64;
    // Stored even when ok is false, which does no harm: a damaged header line discards the whole
    // Replay. The other header readers rely on this too.
    h.state.push_back(std::move(v));
  } else if (w == "held") {
    ok = nameOk(rest) && h.held.size() < 128;
    h.held.emplace_back(rest);
  } else if (w == "axis-start") {
    ok = readAxisStart(rest);
  } else if (w == "start" && rest.empty()) {
    if (!sawVersion_ || !sawSeed_ || !sawScene_) {
      return refuse("is damaged (its header lacks the game version, the seed or the scene)");
    }
    return Step::Started;
  } else {
    ok = false;
  }
  return ok ? Step::Next : Step::Damaged;
}

// The first line: the magic word and a format this game plays.
Parser::Step Parser::readFormat(std::string_view w, std::string_view rest) {
  std::int64_t n = 0;
  if (w != kMagic) return refuse("is no replay");
  // A format that is no number is damage; one that is a number but not supported gets the clearer
  // message below.
  if (!wholeNumber(rest, 0, 1000000, n)) return Step::Damaged;
  if (n < kOldestFormatVersion || n > kFormatVersion) {
    return refuse("is in replay format " + std::to_string(n) + "; this game plays formats " +
                  std::to_string(kOldestFormatVersion) + " to " + std::to_string(kFormatVersion));
  }
  // Kept because readChange accepts block lines only from format 2 on.
  r_.header.formatVersion = static_cast<int>(n);
  return Step::Next;
}

bool Parser::readSeed(std::string_view rest) {
  bool ok = true;
  std::uint64_t any = 0;
  for (auto& part : r_.header.seed) {
    const std::string_view hex = word(rest);
    // Exactly 16 digits each, as headerText writes them. After a failure the remaining words are
    // still split off but no longer converted.
    ok = ok && hex.size() == 16 && unsignedNumber(hex, 16, part);
    any |= part;
  }
  // A fifth word leaves rest non-empty and fails, and so does a seed whose four words are all
  // zero.
  return ok && rest.empty() && any != 0;
}

bool Parser::readScene(std::string_view rest) {
  Header& h = r_.header;
  std::int64_t n = 0;
  const std::string_view idx = word(rest);
  // The index may be as low as -1. The name is everything after it, blanks included, from 1 to 64
  // bytes.
  const bool ok = wholeNumber(idx, -1, 100000, n) && !rest.empty() && rest.size() <= 64;
  h.sceneIndex = static_cast<int>(n);
  h.sceneName = std::string(rest);
  return ok;
}

bool Parser::readSetting(std::string_view rest) {
  Header& h = r_.header;
  std::int64_t n = 0;
  Setting s;
  s.key = std::string(word(rest));
  const std::string_view kind = word(rest);
  bool ok = plainKey(s.key) && h.settings.size() < 64;
  if (kind == "absent" && rest.empty()) {
    s.kind = Setting::Kind::Absent;
  } else if (kind == "int" && wholeNumber(rest, INT32_MIN, INT32_MAX, n)) {
    s.kind = Setting::Kind::Number;
    s.number = static_cast<std::int32_t>(n);
  } else if (kind == "text") {
    s.kind = Setting::Kind::Text;
    s.text = std::string(rest);
  } else {
    ok = false;
  }
  h.settings.push_back(std::move(s));
  return ok;
}

bool Parser::readAxisStart(std::string_view rest) {
  Header& h = r_.header;
  AxisStart a;
  // The && fixes the order: the first word is raw, the second smooth, and what is left is the
  // name. Merging or reordering these tests would read the wrong words.
  const bool ok = finiteFloat(word(rest), -1.0f, 1.0f, a.raw) && finiteFloat(word(rest), -1.0f, 1.0f, a.smooth) &&
                  nameOk(rest) && h.axes.size() < 128;
  a.name = std::string(rest);
  h.axes.push_back(std::move(a));
  return ok;
}

Parser::Step Parser::readBodyLine(std::string_view w, std::string_view rest) {
  if (r_.endTick) return Step::Damaged;  // nothing follows the end
  Step step = Step::Damaged;
  std::int64_t n = 0;
  if (w == "hash") {
    step = readHash(rest);
  } else if (w == "end") {
    step = readEnd(rest);
  } else if (pastMost(w, kMaxTick)) {
    step = refuse(kTooLong);
  } else if (wholeNumber(w, std::max<std::int64_t>(r_.lastTick, 1), kMaxTick, n)) {
    step = readChange(n, rest) ? Step::Next : Step::Damaged;
  }
  // A hash or an end clears the flag, so a cut right after one takes no tick away.
  if (step == Step::Next) lastWasChange_ = w != "hash" && w != "end";
  return step;
}

Parser::Step Parser::readHash(std::string_view rest) {
  std::int64_t n = 0;
  std::uint64_t value = 0;
  const std::string_view sec = word(rest);
  // The limit in seconds is 648000 / 60 = 10800.
  if (pastMost(sec, kMaxTick / kTicksPerSecond)) return refuse(kTooLong);
  const std::int64_t last = r_.hashes.empty() ? 0 : r_.hashes.back().second;
  // Seconds must rise but may skip; hashesComplete finds the gaps. The hash must also not lie
  // behind what was read: hash 2 stands for tick 120, so after a change at tick 121 it is damage.
  if (!wholeNumber(sec, last + 1, kMaxTick / kTicksPerSecond, n) || rest.size() != 16 ||
      !unsignedNumber(rest, 16, value) || n * kTicksPerSecond < r_.lastTick) {
    return Step::Damaged;
  }
  r_.hashes.push_back({n, value});
  // Moves the known end forward even when no input changed for a while.
  r_.lastTick = n * kTicksPerSecond;
  return Step::Next;
}

Parser::Step Parser::readEnd(std::string_view rest) {
  std::int64_t n = 0;
  if (pastMost(rest, kMaxTick)) return refuse(kTooLong);
  // The end may fall on the last tick read but not before it.
  if (!wholeNumber(rest, r_.lastTick, kMaxTick, n)) return Step::Damaged;
  r_.endTick = n;
  r_.lastTick = n;
  return Step::Next;
}

// An input change at `tick`: what happened ("down", "up", ...), then the input's name (a block
// or unblock line names none).
bool Parser::readChange(std::int64_t tick, std::string_view rest) {
  Change c;
  c.tick = tick;
  const std::string_view kind = word(rest);
  // In a format 1 file the words "block" and "unblock" are damage.
  const bool blocks = r_.header.formatVersion >= 2;
  bool ok = true;
  if (kind == "down")
    c.kind = Change::Kind::Down;
  else if (kind == "up")
    c.kind = Change::Kind::Up;
  else if (kind == "tap")
    c.kind = Change::Kind::Tap;
  else if (kind == "retap")
    c.kind = Change::Kind::Retap;
  else if (kind == "axis")
    c.kind = Change::Kind::Axis;
  else if (kind == "block" && blocks)
    c.kind = Change::Kind::Block;
  else if (kind == "unblock" && blocks)
    c.kind = Change::Kind::Unblock;
  else
    ok = false;
  // Takes the value off rest first, so that only the name is left for the test below.
  if (ok && c.kind == Change::Kind::Axis) ok = finiteFloat(word(rest), -1.0f, 1.0f, c.value);
  if (c.kind == Change::Kind::Block || c.kind == Change::Kind::Unblock) {
    ok = ok && rest.empty();
  } else {
    ok = ok && nameOk(rest);
  }
  // Nothing is stored before the whole line has passed, so cut never hands out half a change.
  if (!ok) return false;
  c.name = std::string(rest);
  r_.changes.push_back(std::move(c));
  r_.lastTick = tick;
  return true;
}

}  // namespace

// With lastTick 121 the sum is 120 / 60 = 2 hashes, but with 120 it is 1, as hash 2 would only be
// written in the next tick. Up to tick 60 none is expected and the answer is true.
bool hashesComplete(const Replay& r) {
  // Hash s is written at tick s * 60 + 1, before that tick's changes.
  const std::int64_t expected = r.lastTick > 0 ? (r.lastTick - 1) / kTicksPerSecond : 0;
  std::int64_t have = 0;
  // Later hashes are left out, so one that the cut file just managed to write does not make up for
  // a missing one. Parsed seconds are distinct and start at 1, so an equal count means no gap.
  for (const Hash& h : r.hashes) have += h.second <= expected;
  return have == expected;
}

std::optional<Replay> parseReplay(std::string_view text, const std::string& gameVersion, const NameCheck& isName,
                                  std::string& error) {
  return Parser(gameVersion, isName, error).parse(text, false);
}

std::optional<Replay> loadReplay(const std::string& path, const std::string& gameVersion, const NameCheck& isName,
                                 std::string& error) {
  std::string text;
  std::string why;
  if (!readRegularFile(path, kMaxFileBytes, text, why)) {
    error = "cannot be read (" + why + ")";
    return std::nullopt;
  }
  return parseReplay(text, gameVersion, isName, error);
}

std::optional<Header> loadReplayHeader(const std::string& path, const std::string& gameVersion, const NameCheck& isName,
                                       std::string& error) {
  std::string why;
  const int fd = openRegularFile(path, why);
  if (fd < 0) {
    error = "cannot be read (" + why + ")";
    return std::nullopt;
  }
  std::string text(kMaxHeaderBytes, '\0');
  std::size_t got = 0;
  // read may return fewer bytes than asked or be interrupted by a signal, so it is repeated until
  // the buffer is full or the file ends. An error also ends the loop, and the parser judges what
  // arrived.
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // Drops the part of the buffer that was never filled.
  text.resize(got);
  auto r = Parser(gameVersion, isName, error).parse(text, true);
  if (!r) return std::nullopt;
  return std::move(r->header);
}

}  // namespace pa::replay
