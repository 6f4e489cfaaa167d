/*
 * Runs the exchange of cards between a host and a guest as a state machine that touches no socket
 * or clock. The caller reports events through open, line, closed and tick, then collects the
 * queued answers with take. A connection starts in Role::New, hello turns it into the host or
 * guest of a room, and card reads what follows. Connections and rooms refer to each other by id
 * and code, so closed has to be called for each connection that ended, also after an answer asking
 * for the close, or its slot and room stay taken.
 */
#include "LobbyRooms.h"

#include <algorithm>
#include <cmath>

namespace pa::lobby {

using net::lobby::CardReader;
using net::lobby::Reason;

LobbyRooms::LobbyRooms(Limits limits, TurnConfig turn, RandomBytes random)
    : limits_(limits), turn_(std::move(turn)), random_(std::move(random)) {}

// Drops times 60 seconds old or older before counting, so the lists stay short and each limit
// covers a sliding minute.
int LobbyRooms::recent(std::vector<double>& times, double now) {
  times.erase(std::remove_if(times.begin(), times.end(), [now](double t) { return now - t >= 60.0; }), times.end());
  return static_cast<int>(times.size());
}

bool LobbyRooms::open(std::uint64_t id, const std::string& address, double now) {
  Address& a = addresses_[address];
  const bool full = connections_.size() >= limits_.maxConnections || a.open >= limits_.connectionsPerAddress ||
                    recent(a.connects, now) >= limits_.connectsPerMinute;
  if (full) {
    ++limitHits_;
    // Queued directly, because say drops text for ids that are not in connections_, and a refused
    // one is never added.
    out_.push_back({id, std::string("ERROR ") + reasonWord(Reason::Limit), true});
    return false;
  }
  a.connects.push_back(now);
  ++a.open;
  Connection c;
  c.address = address;
  c.deadline = now + limits_.helloSeconds;
  connections_.emplace(id, std::move(c));
  return true;
}

void LobbyRooms::say(std::uint64_t id, const std::string& text, bool close) {
  auto it = connections_.find(id);
  if (it == connections_.end() || it->second.closing) return;
  // From here on line and say ignore this connection, so the closing answer stays its last until
  // closed removes it.
  if (close) it->second.closing = true;
  out_.push_back({id, text, close});
}

void LobbyRooms::fail(std::uint64_t id, Reason reason, const std::string& detail) {
  if (reason == Reason::Limit) ++limitHits_;
  say(id, std::string("ERROR ") + reasonWord(reason) + (detail.empty() ? "" : " " + detail), true);
}

void LobbyRooms::line(std::uint64_t id, const std::string& text, double now) {
  auto it = connections_.find(id);
  if (it == connections_.end() || it->second.closing) return;
  Connection& c = it->second;
  const auto words = net::lobby::splitLine(text);
  if (!words) {
    fail(id, Reason::Malformed);
    return;
  }
  if (c.role == Role::New) {
    hello(id, c, *words, now);
  } else {
    card(id, c, *words);
  }
}

void LobbyRooms::hello(std::uint64_t id, Connection& c, const std::vector<std::string>& w, double now) {
  if (w[0] == "HOST" && w.size() == 2 && net::lobby::plainWord(w[1])) {
    if (rooms_.size() >= limits_.maxRooms) {
      fail(id, Reason::Limit);
      return;
    }
    std::string code;
    // Draws again while the code is taken, at most eight times; if the eighth is taken too, the
    // host is refused with Limit.
    for (int attempt = 0; attempt < 8 && (code.empty() || rooms_.count(code)); ++attempt) {
      code = net::lobby::makeCode(random_());
    }
    if (rooms_.count(code)) {
      fail(id, Reason::Limit);
      return;
    }
    Room room;
    room.host = id;
    room.version = w[1];
    room.expires = now + limits_.codeSeconds;
    rooms_.emplace(code, std::move(room));
    c.role = Role::Host;
    c.code = code;
    c.deadline = now + limits_.cardSeconds;
    say(id, "CODE " + code + " " + std::to_string(static_cast<long>(limits_.codeSeconds)));
    say(id, net::lobby::relayLine(turnCredential(turn_, static_cast<std::int64_t>(now), code)));
    return;
  }
  if (w[0] == "JOIN" && w.size() == 3 && net::lobby::plainWord(w[2])) {
    Address& a = addresses_[c.address];
    // Past the limit even a right code is not looked up: guessing gains nothing.
    if (recent(a.failures, now) >= limits_.failedCodesPerMinute) {
      fail(id, Reason::Limit);
      return;
    }
    const auto code = net::lobby::normaliseCode(w[1]);
    auto room = code ? rooms_.find(*code) : rooms_.end();
    if (room == rooms_.end() || room->second.expires <= now) {
      a.failures.push_back(now);
      fail(id, Reason::Unknown);
      return;
    }
    Room& r = room->second;
    // Tested left to right: a join to a room with a guest, or whose host is done, uses up nothing.
    // With joinsPerCode at 3, the fourth counted join makes 4 > 3 and is refused.
    if (r.host == 0 || r.guest != 0 || ++r.joins > limits_.joinsPerCode) {
      fail(id, Reason::Full);
      return;
    }
    if (w[2] != r.version) {
      fail(id, Reason::Version, r.version);
      return;
    }
    // The seat is taken only after the version check, so a guest refused above leaves it free for
    // another.
    r.guest = id;
    c.role = Role::Guest;
    c.code = *code;
    c.deadline = now + limits_.cardSeconds;
    say(id, net::lobby::relayLine(turnCredential(turn_, static_cast<std::int64_t>(now), *code)));
    if (r.hostCard) {
      sendCard(id, *r.hostCard);
      c.cardSent = true;
    }
    return;
  }
  fail(id, Reason::Malformed);
}

void LobbyRooms::sendCard(std::uint64_t to, const net::lobby::Card& card) {
  for (const auto& l : net::lobby::cardLines(card)) say(to, l);
}

void LobbyRooms::card(std::uint64_t id, Connection& c, const std::vector<std::string>& w) {
  auto room = rooms_.find(c.code);
  if (room == rooms_.end()) {
    fail(id, Reason::Unknown);
    return;
  }
  Room& r = room->second;
  // A host sends one card; a guest sends its own once it holds the host's.
  if ((c.role == Role::Host && r.hostCard) || (c.role == Role::Guest && (!c.cardSent || r.host == 0))) {
    fail(id, Reason::Malformed);
    return;
  }
  const CardReader::Step step = c.reader.feed(w);
  if (step == CardReader::Step::Bad) {
    fail(id, Reason::Malformed);
    return;
  }
  if (step == CardReader::Step::More) return;
  if (c.role == Role::Host) {
    r.hostCard = c.reader.card();
    // Its part done, the host may now wait for a guest as long as the code lives.
    c.deadline = r.expires;
    if (r.guest) {
      sendCard(r.guest, *r.hostCard);
      connections_[r.guest].cardSent = true;
    }
    return;
  }
  // The guest's card: the host has all it needs, and so has the guest once it holds the
  // host's. The code is spent; both are let go.
  sendCard(r.host, c.reader.card());
  say(r.host, "", true);
  // Zero marks the code as spent: hello refuses further joins, and closed no longer takes the
  // host's leaving for a lost host.
  r.host = 0;
  say(id, "", true);
}

void LobbyRooms::dropRoom(const std::string& code) {
  rooms_.erase(code);
}

void LobbyRooms::closed(std::uint64_t id) {
  auto it = connections_.find(id);
  if (it == connections_.end()) return;
  Connection& c = it->second;
  auto a = addresses_.find(c.address);
  if (a != addresses_.end()) --a->second.open;
  auto room = c.code.empty() ? rooms_.end() : rooms_.find(c.code);
  if (room != rooms_.end()) {
    Room& r = room->second;
    if (c.role == Role::Host && r.host == id) {
      // A host gone before its guest: the code is no more.
      if (r.guest) fail(r.guest, Reason::Unknown);
      dropRoom(c.code);
    } else if (c.role == Role::Guest && r.guest == id) {
      // With the host still waiting the room stays, and another guest may join while joins are
      // left.
      r.guest = 0;
      if (r.host == 0) dropRoom(c.code);  // both cards were passed on: the code is spent
    }
  }
  connections_.erase(it);
}

void LobbyRooms::tick(double now) {
  for (auto& [id, c] : connections_) {
    if (c.closing || now < c.deadline) continue;
    const bool waitingHost = c.role == Role::Host && rooms_.count(c.code) && rooms_[c.code].hostCard;
    // fail only marks and queues, so connections_ keeps its entries while the loop runs over it.
    fail(id, waitingHost ? Reason::Expired : Reason::Timeout);
  }
  for (auto it = addresses_.begin(); it != addresses_.end();) {
    Address& a = it->second;
    // An address is forgotten only with no open connection and nothing in the last minute,
    // otherwise reconnecting would reset its limits.
    if (a.open <= 0 && recent(a.connects, now) == 0 && recent(a.failures, now) == 0) {
      it = addresses_.erase(it);
    } else {
      ++it;
    }
  }
}

std::vector<Out> LobbyRooms::take() {
  std::vector<Out> out;
  out.swap(out_);
  return out;
}

}  // namespace pa::lobby
