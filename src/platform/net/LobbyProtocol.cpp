/*
 * Builds and reads the lines exchanged with the match-code lobby, without any input or output of
 * its own. A received line goes through `splitLine` first, and its words then go to `CardReader`
 * or `readRelay`, which check their meaning. The functions that build lines check nothing, so
 * their callers must supply values the readers accept.
 */
#include "platform/net/LobbyProtocol.h"

namespace pa::net::lobby {

namespace {
// Indexed by the value of Reason, so the order must stay that of the enumerators.
constexpr std::array<const char*, 8> kReasonWords = {"unknown",   "full",    "version", "limit",
                                                     "malformed", "expired", "timeout", "other"};

bool visible(char c) {
  return c >= 0x21 && c <= 0x7e;
}
}  // namespace

const char* reasonWord(Reason r) {
  // A negative value turns into a huge index and so also ends up as "other".
  const auto i = static_cast<std::size_t>(r);
  return i < kReasonWords.size() ? kReasonWords[i] : "other";
}

Reason reasonFromWord(std::string_view w) {
  for (std::size_t i = 0; i < kReasonWords.size(); ++i) {
    if (w == kReasonWords[i]) return static_cast<Reason>(i);
  }
  return Reason::Other;
}

std::string makeCode(const std::array<std::uint8_t, kCodeLength>& random) {
  std::string code;
  for (std::size_t i = 0; i < kCodeLength; ++i) {
    if (i == kCodeLength / 2) code.push_back('-');
    // For example, byte 37 gives 37 % 32 = 5, the symbol '7'.
    code.push_back(kCodeSymbols[random[i] % kCodeSymbols.size()]);
  }
  return code;
}

// Turns "kq7 4xm" into "KQ7-4XM". Dashes and spaces are skipped wherever they stand, but count
// toward the 16 characters allowed.
std::optional<std::string> normaliseCode(std::string_view typed) {
  if (typed.size() > 16) return std::nullopt;
  std::string symbols;
  for (char c : typed) {
    if (c == '-' || c == ' ') continue;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (kCodeSymbols.find(c) == std::string_view::npos) return std::nullopt;
    symbols.push_back(c);
  }
  if (symbols.size() != kCodeLength) return std::nullopt;
  return symbols.substr(0, kCodeLength / 2) + "-" + symbols.substr(kCodeLength / 2);
}

std::optional<std::vector<std::string>> splitLine(std::string_view line) {
  if (line.empty() || line.size() > kMaxLine) return std::nullopt;
  std::vector<std::string> words;
  // A candidate contains spaces itself, so the text after the prefix is kept whole, inner spaces
  // included, as the second word.
  if (line.rfind("CAND ", 0) == 0) {
    const std::string_view rest = line.substr(5);
    if (rest.empty() || rest.front() == ' ' || rest.back() == ' ' || rest.size() > kMaxWord) return std::nullopt;
    for (char c : rest) {
      if (c != ' ' && !visible(c)) return std::nullopt;
    }
    return std::vector<std::string>{"CAND", std::string(rest)};
  }
  std::string word;
  for (char c : line) {
    if (c == ' ') {
      // An empty word here means a leading or doubled space; the same check after the loop catches
      // a trailing one.
      if (word.empty()) return std::nullopt;
      words.push_back(std::move(word));
      // A moved-from string has no specified content, so it is cleared before reuse.
      word.clear();
    } else if (!visible(c) || word.size() >= kMaxWord) {
      return std::nullopt;
    } else {
      word.push_back(c);
    }
  }
  if (word.empty()) return std::nullopt;
  words.push_back(std::move(word));
  return words;
}

bool plainWord(std::string_view w) {
  if (w.empty() || w.size() > kMaxWord) return false;
  for (char c : w) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    std::string_view("+-./:=_~").find(c) != std::string_view::npos;
    if (!ok) return false;
  }
  return true;
}

// The order is the one `CardReader::feed` demands: ICE first, then the candidates, then DONE.
std::vector<std::string> cardLines(const Card& card) {
  std::vector<std::string> lines{"ICE " + card.ufrag + " " + card.pwd};
  for (const auto& c : card.candidates) lines.push_back("CAND " + c);
  lines.emplace_back("DONE");
  return lines;
}

// Accepts ICE once as the first line, then CAND lines until DONE. Nothing resets the state, so
// each card needs a fresh reader, and `card()` is complete only after Step::Done.
CardReader::Step CardReader::feed(const std::vector<std::string>& words) {
  if (words.empty()) return Step::Bad;
  if (!started_) {
    if (words.size() != 3 || words[0] != "ICE" || !plainWord(words[1]) || !plainWord(words[2])) return Step::Bad;
    card_.ufrag = words[1];
    card_.pwd = words[2];
    started_ = true;
    return Step::More;
  }
  if (words[0] == "CAND" && words.size() == 2) {
    if (card_.candidates.size() >= kMaxCandidates) return Step::Bad;
    card_.candidates.push_back(words[1]);
    return Step::More;
  }
  // A card without candidates offers no way to connect, so it counts as bad.
  if (words[0] == "DONE" && words.size() == 1) return card_.candidates.empty() ? Step::Bad : Step::Done;
  return Step::Bad;
}

std::string relayLine(const Relay& r) {
  return "RELAY " + r.host + " " + std::to_string(r.port) + " " + r.user + " " + r.password;
}

std::optional<Relay> readRelay(const std::vector<std::string>& w) {
  if (w.size() != 5 || w[0] != "RELAY") return std::nullopt;
  for (std::size_t i = 1; i < 5; ++i) {
    if (!plainWord(w[i])) return std::nullopt;
  }
  // Five digits at most keep the sum below small; 65536 to 99999 still need the range check.
  if (w[2].size() > 5) return std::nullopt;
  long port = 0;
  for (char c : w[2]) {
    if (c < '0' || c > '9') return std::nullopt;
    port = port * 10 + (c - '0');
  }
  if (port < 1 || port > 65535) return std::nullopt;
  return Relay{w[1], static_cast<std::uint16_t>(port), w[3], w[4]};
}

}  // namespace pa::net::lobby
