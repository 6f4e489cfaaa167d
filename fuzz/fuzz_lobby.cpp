// The match-code lobby on any bytes, both ways. Lobby side: lines from up to eight connections
// (each line's first byte picks the connection and whether it opens, closes, waits or speaks)
// never crash it, every answer is one line of the protocol, and a connection it refuses or
// closes says nothing more. Game side: what a game reads from a lobby (words, a relay line,
// a card, a typed code) holds its caps whatever comes.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "LobbyRooms.h"

namespace {

using namespace pa::net::lobby;

void gameSide(const std::string& line, CardReader& reader) {
  const auto words = splitLine(line);
  if (!words) return;
  for (const auto& w : *words) {
    if (w.empty() || w.size() > kMaxWord) std::abort();
  }
  if (const auto relay = readRelay(*words); relay && (relay->port == 0 || !plainWord(relay->host))) std::abort();
  if (reader.feed(*words) != CardReader::Step::Bad && reader.card().candidates.size() > kMaxCandidates) std::abort();
  if (const auto code = normaliseCode((*words)[0]); code && code->size() != kCodeLength + 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t next = 0;
  pa::lobby::LobbyRooms rooms(pa::lobby::Limits{},
                              pa::lobby::TurnConfig{"turn.example.org", 3478, "fuzz-secret-0123456789", 3600}, [&next] {
                                std::array<std::uint8_t, kCodeLength> b{};
                                b.fill(next++);
                                return b;
                              });
  double now = 1767222000.0;
  std::set<std::uint64_t> open, closing;
  CardReader reader;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    const auto op = static_cast<std::uint8_t>(line[0]);
    const std::uint64_t id = 1 + (op & 7);
    const std::string rest = line.substr(1);
    gameSide(rest, reader);
    switch ((op >> 3) & 3) {
      case 0:
        if (open.count(id)) break;
        closing.erase(id);  // a new connection under a used number
        if (rooms.open(id, "192.0.2." + std::to_string(op >> 5), now)) open.insert(id);
        break;
      case 1:
        rooms.line(id, rest, now);
        break;
      case 2:
        rooms.closed(id);
        open.erase(id);
        closing.erase(id);
        break;
      default:
        now += (op >> 5) * 20.0;
        rooms.tick(now);
        break;
    }
    for (const auto& o : rooms.take()) {
      if (closing.count(o.connection)) std::abort();  // nothing after a close
      if (o.line.size() > kMaxLine || o.line.find('\n') != std::string::npos) std::abort();
      if (!o.line.empty() && !splitLine(o.line)) std::abort();
      if (o.close) {
        closing.insert(o.connection);
        rooms.closed(o.connection);
        open.erase(o.connection);
      }
    }
    if (rooms.connections() != open.size()) std::abort();
  }
  return 0;
}
