// The rendezvous's side of a lobby's answers, on loopback against a scripted lobby: every
// refusal and every fault of the lobby ends it with the error the game shows, and a lobby that
// is not there (or a name that belongs to no one) is "no lobby", soon.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/net/Rendezvous.h"

namespace pa::net {
namespace {

// Takes one connection, keeps its first line and answers `reply` (nothing at all: silent; a
// reply ending without "\n" is followed by a close).
struct ScriptedLobby {
  int listener = -1;
  std::uint16_t port = 0;
  std::string heard;
  std::thread thread;

  explicit ScriptedLobby(std::string reply, bool closeAfter) {
    listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listener, 1);
    getsockname(listener, reinterpret_cast<sockaddr*>(&a), &n);
    port = ntohs(a.sin_port);
    thread = std::thread([this, reply, closeAfter] {
      pollfd p{listener, POLLIN, 0};
      if (poll(&p, 1, 5000) <= 0) return;
      const int fd = accept(listener, nullptr, nullptr);
      char c;
      while (recv(fd, &c, 1, 0) == 1 && c != '\n') heard.push_back(c);
      send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
      if (!closeAfter) {
        pollfd q{fd, POLLIN, 0};
        poll(&q, 1, 3000);  // silent until the game gives up
      }
      close(fd);
    });
  }
  ~ScriptedLobby() {
    thread.join();
    close(listener);
  }
};

Rendezvous::Error outcome(Rendezvous& r, double seconds = 5.0) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (r.stage() != Rendezvous::Stage::Failed && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(r.stage(), Rendezvous::Stage::Failed);
  return r.error();
}

RendezvousOptions at(std::uint16_t port) {
  RendezvousOptions o;
  o.lobbyHost = "127.0.0.1";
  o.lobbyPort = port;
  o.version = "0.9.0";
  o.lobbySeconds = 0.5;
  return o;
}

TEST(Rendezvous, EndsWithTheErrorOfTheLobbysAnswer) {
  using E = Rendezvous::Error;
  const struct {
    const char* reply;
    bool closeAfter;
    E error;
  } cases[] = {
      {"ERROR unknown\n", true, E::CodeUnknown},
      {"ERROR full\n", true, E::HostFull},
      {"ERROR version 0.8.1\n", true, E::OtherVersion},
      {"ERROR limit\n", true, E::TooManyTries},
      {"ERROR malformed\n", true, E::LobbyFailed},
      {"ERROR whatever\n", true, E::LobbyFailed},
      {"CODE 222-222 600\n", true, E::LobbyFailed},  // a guest is given no code
      {"RELAY x 0 u p\n", true, E::LobbyFailed},
      {"\x01\x02\n", true, E::LobbyFailed},
      {"", true, E::LobbyFailed},  // closed without a word
      {"", false, E::NoLobby},     // silent
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    ScriptedLobby lobby(c.reply, c.closeAfter);
    auto r = Rendezvous::join(at(lobby.port), "KQ7-4XM");
    EXPECT_EQ(outcome(*r), c.error);
    EXPECT_EQ(r->otherVersion(), c.error == E::OtherVersion ? "0.8.1" : "");
    r.reset();
    EXPECT_EQ(lobby.heard, "JOIN KQ7-4XM 0.9.0");
  }
  // A host hears of its own refusals the same way, and says HOST.
  ScriptedLobby lobby("ERROR limit\n", true);
  auto host = Rendezvous::host(at(lobby.port), 47110);
  EXPECT_EQ(outcome(*host), E::TooManyTries);
  EXPECT_TRUE(host->code().empty());
  host.reset();
  EXPECT_EQ(lobby.heard, "HOST 0.9.0");
}

TEST(Rendezvous, NoLobbyThereOrANameOfNoOnesIsNoLobby) {
  // A port nothing listens on: refused at once.
  std::uint16_t closed = 0;
  {
    ScriptedLobby gone("", true);
    closed = gone.port;
    const int fd = socket(AF_INET, SOCK_STREAM, 0);  // let the scripted lobby end
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(closed);
    connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    send(fd, "\n", 1, MSG_NOSIGNAL);
    close(fd);
  }
  auto r = Rendezvous::join(at(closed), "KQ7-4XM");
  EXPECT_EQ(outcome(*r), Rendezvous::Error::NoLobby);
  RendezvousOptions placeholder = at(47120);
  placeholder.lobbyHost = "lobby.pitcharcade.example.org";
  placeholder.lobbySeconds = 30.0;  // it must not be waited for
  auto p = Rendezvous::join(placeholder, "KQ7-4XM");
  EXPECT_EQ(outcome(*p, 1.0), Rendezvous::Error::NoLobby);
}

}  // namespace
}  // namespace pa::net
