// pitcharcade-lobby: the match-code lobby of Pitch Arcade's internet play (README, "Playing
// over the internet"). One thread, one poll loop, TCP lines in and out; LobbyRooms decides.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <openssl/rand.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "LobbyConfig.h"
#include "LobbyRooms.h"

namespace {

// The handler only sets this flag; the loop tests it once a pass, and poll returns on the signal
// or after 500 ms at the latest.
volatile std::sig_atomic_t stopping = 0;
void onSignal(int) {
  stopping = 1;
}

constexpr std::size_t kMaxQueued = 64 * 1024;  // a reader that does not read is let go
constexpr const char* kDefaultConfig = "/etc/pitcharcade-lobby.conf";

// Wall-clock seconds since 1970, because LobbyRooms puts the same time into the expiry of relay
// credentials.
double unixNow() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// in keeps bytes whose line end has not come, out those the socket has not taken yet; closeAfter
// closes the client once out is empty.
struct Client {
  int fd = -1;
  std::string in;
  std::string out;
  bool closeAfter = false;
};

// Opens the IPv4 listener; the caller owns the returned descriptor, and -1 means failure with
// error set.
int listenOn(const pa::lobby::Config& config, std::uint16_t& bound, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  if (getaddrinfo(config.listenHost.c_str(), nullptr, &hints, &found) != 0 || !found) {
    error = "no such address to listen on: " + config.listenHost;
    return -1;
  }
  sockaddr_in a = *reinterpret_cast<sockaddr_in*>(found->ai_addr);
  freeaddrinfo(found);
  a.sin_port = htons(config.listenPort);
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 128) != 0) {
    // Built before close(), which may overwrite errno.
    error =
        "cannot listen on " + config.listenHost + ":" + std::to_string(config.listenPort) + ": " + std::strerror(errno);
    if (fd >= 0) close(fd);
    return -1;
  }
  socklen_t n = sizeof a;
  // Asks the socket for its port, since a configured 0 is replaced by one the system picks.
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  bound = ntohs(a.sin_port);
  return fd;
}

std::array<std::uint8_t, pa::net::lobby::kCodeLength> randomBytes() {
  std::array<std::uint8_t, pa::net::lobby::kCodeLength> b{};
  if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1) std::abort();  // no randomness: no codes
  return b;
}

int usage(const char* error) {
  if (error) std::fprintf(stderr, "pitcharcade-lobby: %s\n", error);
  std::fprintf(error ? stderr : stdout,
               "usage: pitcharcade-lobby [--config FILE] [--listen ADDRESS:PORT] [--turn-host HOST]\n"
               "                         [--turn-port PORT] [--turn-secret-file FILE] [--credential-seconds S]\n"
               "Issues match codes, passes the two sides' connectivity cards and hands out relay\n"
               "credentials for a coturn sharing its static-auth-secret. The settings file (default\n"
               "%s, when it exists) takes the same keys without the dashes.\n",
               kDefaultConfig);
  return error ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  pa::lobby::Config config;
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string configFile;
  bool configGiven = false;
  // A first pass looks only for --help and --config, so that the file is read before the other
  // options are applied, wherever they stand: "--turn-port 4000 --config F" still ends with port
  // 4000, whatever port F sets.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help") return usage(nullptr);
    if (args[i] == "--config" && i + 1 < args.size()) {
      configFile = args[++i];
      configGiven = true;
    }
  }
  std::string error;
  if (!configGiven && access(kDefaultConfig, R_OK) == 0) configFile = kDefaultConfig;
  if (!configFile.empty() && !pa::lobby::readConfigFile(config, configFile, error)) return usage(error.c_str());
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--config") {
      ++i;
      continue;
    }
    if (args[i].rfind("--", 0) != 0 || i + 1 >= args.size()) return usage(("unknown argument: " + args[i]).c_str());
    if (!pa::lobby::setOption(config, args[i].substr(2), args[i + 1], error)) return usage(error.c_str());
    ++i;
  }
  if (!pa::lobby::finishConfig(config, error)) return usage(error.c_str());

  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGTERM, onSignal);
  std::signal(SIGINT, onSignal);
  std::uint16_t port = 0;
  const int listener = listenOn(config, port, error);
  if (listener < 0) {
    std::fprintf(stderr, "pitcharcade-lobby: %s\n", error.c_str());
    return 1;
  }
  std::printf("pitcharcade-lobby: listening on %s:%u, relay %s:%u\n", config.listenHost.c_str(), port,
              config.turn.host.c_str(), config.turn.port);
  // Without the flush the line could sit in the buffer when stdout is a pipe or a file.
  std::fflush(stdout);

  pa::lobby::LobbyRooms rooms(pa::lobby::Limits{}, config.turn, randomBytes);
  std::map<std::uint64_t, Client> clients;
  // Ids start at 1 because a Room uses 0 for "no host" and "no guest", and they are not reused.
  std::uint64_t nextId = 1;
  auto drop = [&](std::uint64_t id) {
    auto it = clients.find(id);
    if (it == clients.end()) return;
    // What the client sent and the lobby did not read would turn the close into a reset, and
    // a reset loses the answer on its way (a refusal's reason): the rest is read and dropped.
    shutdown(it->second.fd, SHUT_WR);
    char rest[4096];
    // Sixteen reads of 4096 bytes, 64 KiB, are the most that is read from one leaving client, so a
    // steady sender cannot hold up the loop.
    for (int k = 0; k < 16 && recv(it->second.fd, rest, sizeof rest, MSG_DONTWAIT) > 0; ++k) {
    }
    close(it->second.fd);
    clients.erase(it);
    rooms.closed(id);
  };
  while (!stopping) {
    // fds[0] is the listener and fds[i] belongs to ids[i - 1]; clients accepted in this pass are
    // first polled in the next.
    std::vector<pollfd> fds{{listener, POLLIN, 0}};
    std::vector<std::uint64_t> ids;
    for (const auto& [id, c] : clients) {
      // POLLOUT only with text waiting: an idle socket is nearly always writable and would make
      // poll return at once.
      fds.push_back({c.fd, static_cast<short>(POLLIN | (c.out.empty() ? 0 : POLLOUT)), 0});
      ids.push_back(id);
    }
    if (poll(fds.data(), fds.size(), 500) < 0 && errno != EINTR) break;
    const double now = unixNow();
    if (fds[0].revents & POLLIN) {
      // At most 64 a pass, so a rush of connections does not starve the others; the rest stay in
      // the queue and wake poll again.
      for (int k = 0; k < 64; ++k) {
        sockaddr_in from{};
        socklen_t n = sizeof from;
        const int fd = accept4(listener, reinterpret_cast<sockaddr*>(&from), &n, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) break;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        const std::uint64_t id = nextId++;
        clients[id].fd = fd;
        // The refusal already lies in rooms; take() below adds it to out before the sending loop,
        // so it goes out ahead of the close.
        if (!rooms.open(id, text, now)) clients[id].closeAfter = true;
      }
    }
    for (std::size_t i = 1; i < fds.size(); ++i) {
      const std::uint64_t id = ids[i - 1];
      auto it = clients.find(id);
      if (it == clients.end()) continue;
      Client& c = it->second;
      if (fds[i].revents & (POLLERR | POLLHUP | POLLNVAL)) {
        drop(id);
        continue;
      }
      if (fds[i].revents & POLLIN) {
        char buffer[4096];
        const ssize_t got = recv(c.fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
          drop(id);
          continue;
        }
        c.in.append(buffer, static_cast<std::size_t>(got));
        // One read may hold several lines or part of one: "A\nB\nC" hands on A and B, and C stays
        // in the buffer for the next read.
        std::size_t start = 0, end;
        while ((end = c.in.find('\n', start)) != std::string::npos) {
          std::string line = c.in.substr(start, end - start);
          if (!line.empty() && line.back() == '\r') line.pop_back();
          rooms.line(id, line, now);
          start = end + 1;
        }
        c.in.erase(0, start);
        // A line with no end in sight is one too long.
        if (c.in.size() > pa::net::lobby::kMaxLine) {
          // The filler is one character over the cap, which lets LobbyRooms refuse it as malformed
          // by its usual path.
          rooms.line(id, std::string(pa::net::lobby::kMaxLine + 1, 'x'), now);
          c.in.clear();
        }
      }
    }
    // Before take(), so that timeouts found now are answered in the same pass.
    rooms.tick(now);
    for (const auto& o : rooms.take()) {
      auto it = clients.find(o.connection);
      if (it == clients.end()) continue;
      if (!o.line.empty()) it->second.out += o.line + "\n";
      if (o.close) it->second.closeAfter = true;
    }
    // Collected first, because drop erases from clients, which the loop is walking.
    std::vector<std::uint64_t> gone;
    for (auto& [id, c] : clients) {
      while (!c.out.empty()) {
        const ssize_t sent = send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
        // A full socket buffer ends the loop here; the rest waits in out for POLLOUT.
        if (sent <= 0) break;
        c.out.erase(0, static_cast<std::size_t>(sent));
      }
      if ((c.closeAfter && c.out.empty()) || c.out.size() > kMaxQueued) gone.push_back(id);
    }
    for (std::uint64_t id : gone) drop(id);
  }
  for (auto& [id, c] : clients) close(c.fd);
  close(listener);
  return 0;
}
