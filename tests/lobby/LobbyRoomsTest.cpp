// The match-code lobby without its sockets: codes, the exchange of the two cards, relay
// credentials, and everything a stranger may try.
#include <gtest/gtest.h>

#include "LobbyRooms.h"
#include "TurnCredentials.h"

namespace pa::lobby {
namespace {

using net::lobby::normaliseCode;

TEST(LobbyCode, ReadsAsTypedAndRefusesLookAlikes) {
  EXPECT_EQ(net::lobby::makeCode({0, 1, 31, 32, 255, 10}), "23Z-2ZC");
  const struct {
    const char* typed;
    const char* code;  // nullptr: not a code
  } cases[] = {
      {"KQ7-4XM", "KQ7-4XM"}, {"kq7-4xm", "KQ7-4XM"}, {"kq74xm", "KQ7-4XM"}, {" KQ7 4XM ", "KQ7-4XM"},
      {"KQ0-4XM", nullptr},   {"KQO-4XM", nullptr},   {"KQ1-4XM", nullptr},  {"KQI-4XM", nullptr},
      {"KQ7-4X", nullptr},    {"KQ7-4XMM", nullptr},  {"", nullptr},         {"192.168.1.2", nullptr},
  };
  for (const auto& c : cases) {
    const auto got = normaliseCode(c.typed);
    if (c.code) {
      ASSERT_TRUE(got) << c.typed;
      EXPECT_EQ(*got, c.code) << c.typed;
    } else {
      EXPECT_FALSE(got) << c.typed;
    }
  }
}

TEST(LobbyTurn, CredentialIsCoturnsSharedSecretScheme) {
  // base64(HMAC-SHA1("north-stand", "1767225600:KQ7-4XM")), worked out with Python's hmac.
  EXPECT_EQ(turnPassword("north-stand", "1767225600:KQ7-4XM"), "LThUbcVPAxTZjqu5zr+wPp8ez6k=");
  TurnConfig t{"turn.example.org", 3478, "north-stand", 3600};
  const auto r = turnCredential(t, 1767222000, "KQ7-4XM");
  EXPECT_EQ(r.user, "1767225600:KQ7-4XM");
  EXPECT_EQ(r.password, "LThUbcVPAxTZjqu5zr+wPp8ez6k=");
  EXPECT_EQ(r.host, "turn.example.org");
  EXPECT_EQ(r.port, 3478);
}

TEST(LobbyLine, SplitsOnlyPlainLines) {
  EXPECT_EQ(net::lobby::splitLine("JOIN KQ7-4XM 0.9.0")->size(), 3u);
  const auto cand = net::lobby::splitLine("CAND a=candidate:1 1 UDP 2015363327 10.0.0.2 5000 typ host");
  ASSERT_TRUE(cand);
  EXPECT_EQ((*cand)[1], "a=candidate:1 1 UDP 2015363327 10.0.0.2 5000 typ host");
  for (const char* bad : {"", " HOST 1", "HOST  1", "HOST 1 ", "HOST \x01", "HOST \xc3\xa9", "CAND ", "CAND  x"}) {
    EXPECT_FALSE(net::lobby::splitLine(bad)) << bad;
  }
  EXPECT_FALSE(net::lobby::splitLine(std::string(net::lobby::kMaxLine + 1, 'A')));
  EXPECT_TRUE(net::lobby::readRelay({"RELAY", "turn.example.org", "3478", "1:A", "p="}));
  EXPECT_FALSE(net::lobby::readRelay({"RELAY", "turn.example.org", "0", "1:A", "p="}));
  EXPECT_FALSE(net::lobby::readRelay({"RELAY", "turn.example.org", "65536", "1:A", "p="}));
  EXPECT_FALSE(net::lobby::readRelay({"RELAY", "turn example", "3478", "1:A", "p="}));
}

// A lobby with a clock of the test's and codes from a counter.
struct Lobby {
  std::uint8_t next = 0;
  LobbyRooms rooms{Limits{}, TurnConfig{"turn.example.org", 3478, "north-stand-secret", 3600}, [this] {
                     std::array<std::uint8_t, net::lobby::kCodeLength> b{};
                     b.fill(next++);
                     return b;
                   }};
  double now = 1767222000.0;
  std::map<std::uint64_t, std::vector<std::string>> said;
  std::map<std::uint64_t, bool> closed;

  void pump() {
    for (const auto& o : rooms.take()) {
      if (!o.line.empty()) said[o.connection].push_back(o.line);
      if (o.close) {
        closed[o.connection] = true;
        rooms.closed(o.connection);
      }
    }
  }
  void open(std::uint64_t id, const std::string& address = "198.51.100.7") {
    rooms.open(id, address, now);
    pump();
  }
  void line(std::uint64_t id, const std::string& text) {
    rooms.line(id, text, now);
    pump();
  }
  void card(std::uint64_t id, const std::string& who) {
    line(id, "ICE " + who + "frag " + who + "password");
    line(id, "CAND a=candidate:1 1 UDP 2015363327 10.0.0." + who.substr(0, 1) + " 5000 typ host");
    line(id, "DONE");
  }
  // A host with its card in, waiting for a guest.
  void waitingHost(std::uint64_t id, const std::string& address = "198.51.100.7") {
    open(id, address);
    line(id, "HOST 0.9.0");
    card(id, "host");
  }
  void later(double seconds) {
    now += seconds;
    rooms.tick(now);
    pump();
  }
  std::string last(std::uint64_t id) { return said[id].empty() ? "" : said[id].back(); }
  std::string code(std::uint64_t host) { return said[host].at(0).substr(5, 7); }
};

TEST(LobbyRooms, PassesEachSideTheOthersCardThenSpendsTheCode) {
  Lobby l;
  l.open(1);
  l.line(1, "HOST 0.9.0");
  ASSERT_EQ(l.said[1].size(), 2u);
  EXPECT_EQ(l.said[1][0], "CODE 222-222 600");
  EXPECT_EQ(l.said[1][1].rfind("RELAY turn.example.org 3478 1767225600:222-222 ", 0), 0u) << l.said[1][1];
  l.card(1, "host");
  l.open(2, "203.0.113.9");
  l.line(2, "JOIN 222222 0.9.0");
  ASSERT_EQ(l.said[2].size(), 4u);
  EXPECT_EQ(l.said[2][0].rfind("RELAY ", 0), 0u);
  EXPECT_EQ(l.said[2][1], "ICE hostfrag hostpassword");
  EXPECT_EQ(l.said[2][2], "CAND a=candidate:1 1 UDP 2015363327 10.0.0.h 5000 typ host");
  EXPECT_EQ(l.said[2][3], "DONE");
  EXPECT_FALSE(l.closed[1]);
  l.card(2, "guest");
  EXPECT_EQ(l.said[1].size(), 5u);  // CODE, RELAY and the guest's card
  EXPECT_EQ(l.said[1][2], "ICE guestfrag guestpassword");
  EXPECT_TRUE(l.closed[1]);
  EXPECT_TRUE(l.closed[2]);
  EXPECT_EQ(l.rooms.rooms(), 0u);
  l.open(3, "203.0.113.9");
  l.line(3, "JOIN 222-222 0.9.0");
  EXPECT_EQ(l.last(3), "ERROR unknown");
}

TEST(LobbyRooms, AGuestArrivingFirstGetsTheHostsCardWhenItComes) {
  Lobby l;
  l.open(1);
  l.line(1, "HOST 0.9.0");
  l.open(2);
  l.line(2, "JOIN 222-222 0.9.0");
  EXPECT_EQ(l.said[2].size(), 1u);
  // Its own card before it holds the host's is out of place.
  l.line(2, "ICE early card");
  EXPECT_EQ(l.last(2), "ERROR malformed");
  l.open(3);
  l.line(3, "JOIN 222-222 0.9.0");
  l.card(1, "host");
  EXPECT_EQ(l.said[3].size(), 4u);
  EXPECT_EQ(l.last(3), "DONE");
}

TEST(LobbyRooms, RefusesWithAReasonAGameCanShow) {
  const struct {
    const char* name;
    std::vector<std::string> guest;
    const char* answer;
  } cases[] = {
      {"unknown code", {"JOIN 333-333 0.9.0"}, "ERROR unknown"},
      {"not a code", {"JOIN 000-000 0.9.0"}, "ERROR unknown"},
      {"other version", {"JOIN 222-222 0.8.1"}, "ERROR version 0.9.0"},
      {"no such verb", {"HELLO 0.9.0"}, "ERROR malformed"},
      {"card before joining", {"ICE a b"}, "ERROR malformed"},
      {"control byte", {"JOIN 222-222 0.9\t0"}, "ERROR malformed"},
      {"too long", {std::string(600, 'J')}, "ERROR malformed"},
      {"second card", {"JOIN 222-222 0.9.0", "ICE a b", "CAND c", "DONE", "ICE a b"}, "ERROR malformed"},
      {"too many candidates",
       {"JOIN 222-222 0.9.0", "ICE a b", "CAND 1", "CAND 2", "CAND 3", "CAND 4", "CAND 5", "CAND 6", "CAND 7", "CAND 8",
        "CAND 9", "CAND 10", "CAND 11", "CAND 12", "CAND 13", "CAND 14", "CAND 15", "CAND 16", "CAND 17"},
       "ERROR malformed"},
  };
  for (const auto& c : cases) {
    Lobby l;
    l.open(1);
    l.line(1, "HOST 0.9.0");
    l.line(1, "ICE hostfrag hostpassword");
    l.line(1, "CAND x");
    l.open(2);
    for (const auto& line : c.guest) l.line(2, line);
    EXPECT_EQ(l.last(2), c.answer) << c.name;
    EXPECT_TRUE(l.closed[2]) << c.name;
    EXPECT_FALSE(l.closed[1]) << c.name;
  }
  // A code's match that has its guest takes no second.
  Lobby l;
  l.open(1);
  l.line(1, "HOST 0.9.0");
  l.open(2);
  l.line(2, "JOIN 222-222 0.9.0");
  l.open(3);
  l.line(3, "JOIN 222-222 0.9.0");
  EXPECT_EQ(l.last(3), "ERROR full");
}

TEST(LobbyRooms, GuessingCodesHitsTheLimitAndARightCodeDoesNotHelpThen) {
  Lobby l;
  l.waitingHost(1, "192.0.2.1");
  const Limits limits;
  for (int i = 0; i < limits.failedCodesPerMinute; ++i) {
    l.open(10 + i);
    l.line(10 + i, "JOIN 999-99" + std::string(1, "23456789"[i]) + " 0.9.0");
    EXPECT_EQ(l.last(10 + i), "ERROR unknown");
  }
  l.open(50);
  l.line(50, "JOIN 222-222 0.9.0");
  EXPECT_EQ(l.last(50), "ERROR limit");
  // Another address is not held up, and the guesser may try again a minute later.
  l.open(51, "203.0.113.50");
  l.line(51, "JOIN 222-222 0.9.0");
  EXPECT_EQ(l.said[51].at(0).rfind("RELAY ", 0), 0u);  // and the host's card
  l.rooms.closed(51);
  l.later(60.0);
  l.open(52);
  l.line(52, "JOIN 222-222 0.9.0");
  EXPECT_EQ(l.said[52].at(0).rfind("RELAY ", 0), 0u) << l.last(52);
  EXPECT_GE(l.rooms.limitHits(), 1u);
}

TEST(LobbyRooms, CapsConnectionsAndJoinsOfACode) {
  const Limits limits;
  Lobby l;
  for (int i = 0; i < limits.connectionsPerAddress; ++i) l.open(100 + i);
  l.open(200);
  EXPECT_EQ(l.last(200), "ERROR limit");
  EXPECT_EQ(l.rooms.connections(), static_cast<std::size_t>(limits.connectionsPerAddress));

  Lobby m;
  m.open(1);
  m.line(1, "HOST 0.9.0");
  for (int i = 0; i < limits.joinsPerCode; ++i) {
    m.open(10 + i);
    m.line(10 + i, "JOIN 222-222 0.9.0");
    EXPECT_EQ(m.said[10 + i].size(), 1u) << i;
    m.rooms.closed(10 + i);
  }
  m.open(20);
  m.line(20, "JOIN 222-222 0.9.0");
  EXPECT_EQ(m.last(20), "ERROR full");
}

TEST(LobbyRooms, TimesOutTheSilentAndExpiresCodes) {
  const Limits limits;
  Lobby l;
  l.open(1);
  l.later(limits.helloSeconds - 1);
  EXPECT_FALSE(l.closed[1]);
  l.later(1.0);
  EXPECT_EQ(l.last(1), "ERROR timeout");

  Lobby h;
  h.waitingHost(1);
  h.later(limits.codeSeconds - 1);
  EXPECT_FALSE(h.closed[1]);
  h.later(1.0);
  EXPECT_EQ(h.last(1), "ERROR expired");
  h.open(2);
  h.line(2, "JOIN 222-222 0.9.0");
  EXPECT_EQ(h.last(2), "ERROR unknown");

  // A host that never sends its card, and a guest that never sends its own, are let go.
  Lobby c;
  c.open(1);
  c.line(1, "HOST 0.9.0");
  c.later(limits.cardSeconds - 1);
  EXPECT_FALSE(c.closed[1]);
  c.open(2);
  c.line(2, "JOIN 222-222 0.9.0");
  c.card(1, "host");
  c.later(limits.cardSeconds - 1);
  EXPECT_FALSE(c.closed[2]);
  c.later(1.0);
  EXPECT_EQ(c.last(2), "ERROR timeout");
  EXPECT_FALSE(c.closed[1]);

  // A host gone: its waiting guest is told, and the code is no more.
  Lobby g;
  g.open(1);
  g.line(1, "HOST 0.9.0");
  g.open(2);
  g.line(2, "JOIN 222-222 0.9.0");
  g.rooms.closed(1);
  g.pump();
  EXPECT_EQ(g.last(2), "ERROR unknown");
  EXPECT_EQ(g.rooms.rooms(), 0u);
}

TEST(LobbyRooms, ForgetsAddressesAMinuteAfterTheirLastWord) {
  // A service that runs for months keeps no trace of every address it ever saw.
  Lobby l;
  l.open(1, "192.0.2.1");
  l.line(1, "JOIN 999-999 0.9.0");  // closed, with a failure on record
  l.open(2, "192.0.2.2");
  l.rooms.closed(2);
  l.waitingHost(3, "192.0.2.3");
  l.later(59.0);
  EXPECT_EQ(l.rooms.addresses(), 3u);
  l.later(1.0);
  EXPECT_EQ(l.rooms.addresses(), 1u);
  l.rooms.closed(3);
  l.later(1.0);
  EXPECT_EQ(l.rooms.addresses(), 0u);
}

}  // namespace
}  // namespace pa::lobby
