/*
 * Finds a UDP path between two game processes and carries their datagrams over it. A detached
 * thread runs Worker::run: it talks to a lobby in text lines over TCP, receives the relay's data,
 * swaps ICE cards with the other side and lets libnice pick a pair. After that, onBridge and
 * onReceive pass datagrams between a loopback socket and the agent. The Rendezvous methods only
 * read what the thread publishes through atomics and mutex-guarded strings. The order in run
 * matters: relay before agent, both cards before the lobby is closed, bridge before the remote
 * candidates.
 */
#include "platform/net/Rendezvous.h"

#include <arpa/inet.h>
#include <glib-unix.h>
#include <netdb.h>
#include <netinet/in.h>
#include <nice/agent.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/net/LobbyProtocol.h"

namespace pa::net {

namespace {

// The steady clock keeps deadlines right when the system's wall clock is changed during a wait.
double nowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The IPv4 address of a name, as text; empty when it has none.
std::string resolve(const std::string& name) {
  addrinfo hints{};
  // Asking for AF_INET alone is what makes the cast to sockaddr_in below valid; only the first
  // address found is used.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found) return {};
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text);
  freeaddrinfo(found);
  return text;
}

// Names under the domains reserved for examples (RFC 2606) belong to no one: a lobby there is
// not asked for (no query leaves the machine), it is simply not reachable.
bool reservedName(const std::string& name) {
  for (const char* suffix : {".example", ".example.org", ".example.com", ".example.net", ".invalid"}) {
    // The suffix is compared with the end of the name: "lobby.example" has 13 characters and
    // ".example" 8, so the comparison starts at position 5 and matches.
    const std::string s = suffix;
    if (name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0) return true;
  }
  return false;
}

// Gives the short type words that ICE candidate lines use; a value outside the enumeration gives
// "?".
const char* kindName(NiceCandidateType t) {
  switch (t) {
    case NICE_CANDIDATE_TYPE_HOST:
      return "host";
    case NICE_CANDIDATE_TYPE_SERVER_REFLEXIVE:
      return "srflx";
    case NICE_CANDIDATE_TYPE_PEER_REFLEXIVE:
      return "prflx";
    case NICE_CANDIDATE_TYPE_RELAYED:
      return "relay";
  }
  return "?";
}

std::string addressText(const NiceAddress& a) {
  gchar text[NICE_ADDRESS_STRING_LEN] = {};
  nice_address_to_string(&a, text);
  return std::string(text) + ":" + std::to_string(nice_address_get_port(&a));
}

// Reasons the player cannot be told anything particular about leave the switch by break and become
// LobbyFailed. There is no default label, so a compiler's switch warning can point out a Reason
// added later.
Rendezvous::Error errorFor(lobby::Reason r) {
  using lobby::Reason;
  switch (r) {
    case Reason::Unknown:
      return Rendezvous::Error::CodeUnknown;
    case Reason::Full:
      return Rendezvous::Error::HostFull;
    case Reason::Version:
      return Rendezvous::Error::OtherVersion;
    case Reason::Limit:
      return Rendezvous::Error::TooManyTries;
    case Reason::Expired:
      return Rendezvous::Error::Expired;
    case Reason::Malformed:
    case Reason::Timeout:
    case Reason::Other:
      break;
  }
  return Rendezvous::Error::LobbyFailed;
}

}  // namespace

// State of one rendezvous, shared by the game's thread and the worker thread. The game reads the
// atomics and, under the mutex, the strings; it writes stop. Everything else is filled in before
// the thread starts and then belongs to the worker, including the libnice and bridge callbacks,
// which run while that thread iterates the context.
struct Rendezvous::Worker {
  // What the game reads.
  std::atomic<Stage> stage{Stage::Lobby};
  std::atomic<Error> error{Error::None};
  std::atomic<Path> path{Path::Unknown};
  std::atomic<int> codeSeconds{0};
  std::atomic<std::uint16_t> bridgePort{0};
  // Guards code_, otherVersion and pathDetail. The worker is the only writer, so it may read them
  // without the lock, but its writes need it.
  mutable std::mutex mutex;
  std::string code_, otherVersion, pathDetail;

  bool host = false;
  RendezvousOptions options;
  std::uint16_t localPort = 0;
  // The code a guest joins with; empty for a host, whose code from the lobby goes to code_.
  std::string code;

  std::atomic<bool> stop{false};
  // Set as the thread's last step, so that the destructor of Rendezvous can stop waiting early.
  std::atomic<bool> finished{false};
  // A private context: its sources run only when the worker iterates it, so the callbacks need no
  // locking among themselves.
  GMainContext* context = g_main_context_new();
  NiceAgent* agent = nullptr;
  guint stream = 0;
  bool gathered = false;
  bool selected = false;
  NiceComponentState state = NICE_COMPONENT_STATE_DISCONNECTED;

  int lobbyFd = -1;
  // Bytes received but not yet taken as lines. What follows a line end stays here for the next
  // call of hear.
  std::string lobbyIn;
  bool lobbyClosed = false;
  bool lobbyBent = false;

  int bridgeFd = -1;
  GSource* bridgeSource = nullptr;
  // Where datagrams from the other machine are delivered on loopback. A host knows it from
  // localPort; a guest learns it from the first loopback datagram in onBridge.
  sockaddr_in target{};
  bool targetKnown = false;

  ~Worker() {
    // The source goes before the descriptor it watches is closed, and the context is released last
    // because the source and the agent use it. This runs on whichever thread drops the last shared
    // pointer.
    if (bridgeSource) {
      g_source_destroy(bridgeSource);
      g_source_unref(bridgeSource);
    }
    if (agent) g_object_unref(agent);
    if (lobbyFd >= 0) close(lobbyFd);
    if (bridgeFd >= 0) close(bridgeFd);
    g_main_context_unref(context);
  }

  void fail(Error e) {
    // The error is stored before the stage, so a reader that sees Failed also finds the reason. A
    // stopped rendezvous comes here with Error::None.
    error = e;
    stage = Stage::Failed;
  }

  // Lets libnice's timers and sockets run for a moment.
  void spin() {
    // FALSE means do not block: the loop dispatches what is ready and ends as soon as nothing is.
    while (g_main_context_iteration(context, FALSE)) {
    }
  }

  bool connectLobby() {
    if (reservedName(options.lobbyHost)) return false;
    const std::string ip = resolve(options.lobbyHost);
    if (ip.empty()) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(options.lobbyPort);
    inet_pton(AF_INET, ip.c_str(), &a.sin_addr);
    lobbyFd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (lobbyFd < 0) return false;
    // On a non-blocking socket EINPROGRESS is the normal answer; the poll below waits for the
    // outcome. On failure the descriptor stays in lobbyFd and the destructor closes it.
    if (connect(lobbyFd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS) return false;
    const double until = nowSeconds() + options.lobbySeconds;
    while (!stop) {
      pollfd p{lobbyFd, POLLOUT, 0};
      const int left = static_cast<int>((until - nowSeconds()) * 1000);
      if (left <= 0) return false;
      // Waiting in slices of at most 50 ms lets the loop notice stop soon. With 20 ms left the
      // slice is 20 ms.
      if (poll(&p, 1, std::min(left, 50)) > 0) {
        int err = 0;
        socklen_t n = sizeof err;
        // The socket also becomes writable when the connection failed, so SO_ERROR has to tell the
        // two apart.
        getsockopt(lobbyFd, SOL_SOCKET, SO_ERROR, &err, &n);
        return err == 0;
      }
    }
    return false;
  }

  bool say(const std::string& line) {
    const std::string text = line + "\n";
    std::size_t sent = 0;
    const double until = nowSeconds() + options.lobbySeconds;
    while (sent < text.size() && !stop && nowSeconds() < until) {
      // One send may take only part of the text, so the loop goes on from sent. MSG_NOSIGNAL turns
      // a broken connection into an error return instead of a SIGPIPE that would end the process.
      const ssize_t n = send(lobbyFd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
      } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
        return false;
      } else {
        pollfd p{lobbyFd, POLLOUT, 0};
        poll(&p, 1, 10);
      }
    }
    return sent == text.size();
  }

  // The lobby's next line, checked; nothing when it closed, said too much at once, the time
  // is up or the rendezvous is stopped.
  std::optional<std::vector<std::string>> hear(double until) {
    while (!stop) {
      // Buffered lines are served before the closed flag and the deadline are looked at, so an
      // answer sent just before the lobby hung up still counts.
      const auto end = lobbyIn.find('\n');
      if (end != std::string::npos) {
        std::string line = lobbyIn.substr(0, end);
        lobbyIn.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto words = lobby::splitLine(line);
        // Remembers that a line did arrive but failed the check, which heardNothing could not tell
        // from the empty result alone.
        lobbyBent = !words;
        return words;
      }
      // Reached only when the buffer holds no line end: more than kMaxLine bytes without one are
      // given up, which bounds the buffer.
      if (lobbyIn.size() > lobby::kMaxLine || lobbyClosed) return std::nullopt;
      const double left = until - nowSeconds();
      if (left <= 0) return std::nullopt;
      // A host may wait here for minutes until a guest turns up; its agent's timers and sockets
      // have to be served meanwhile.
      spin();
      pollfd p{lobbyFd, POLLIN, 0};
      // Sleeps 10 ms at most, or less near the deadline (0.004 s left gives 4 ms), so stop and the
      // agent get their turn.
      if (poll(&p, 1, static_cast<int>(std::min(left * 1000, 10.0))) > 0) {
        char buffer[1024];
        const ssize_t n = recv(lobbyFd, buffer, sizeof buffer, 0);
        if (n > 0) {
          lobbyIn.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
          // Only noted here; the next round first hands out a complete line that is still
          // buffered.
          lobbyClosed = true;
        }
      }
    }
    return std::nullopt;
  }

  // Why nothing came: stopped, the lobby broke off or bent its words, or silence.
  Error heardNothing() const {
    // The stop comes first, since leaving is no error. A partial line left in lobbyIn shows that
    // the lobby did speak, so NoLobby is kept for real silence.
    if (stop) return Error::None;
    return lobbyClosed || lobbyBent || !lobbyIn.empty() ? Error::LobbyFailed : Error::NoLobby;
  }

  // An ERROR line ends the rendezvous with its reason.
  bool refusal(const std::vector<std::string>& words) {
    if (words[0] != "ERROR" || words.size() < 2) return false;
    const lobby::Reason r = lobby::reasonFromWord(words[1]);
    // The other version is stored before fail publishes the stage, so the game finds it once it
    // sees Failed.
    if (r == lobby::Reason::Version && words.size() == 3) {
      std::lock_guard<std::mutex> lock(mutex);
      otherVersion = words[2];
    }
    fail(errorFor(r));
    return true;
  }

  void startAgent(const lobby::Relay& relay) {
    // The agent is tied to the worker's context. The host takes the controlling role and the guest
    // the controlled one, so the two sides agree without a role conflict.
    agent = nice_agent_new_full(context, NICE_COMPATIBILITY_RFC5245, NICE_AGENT_OPTION_NONE);
    // No UPnP (it would ask the router on the LAN) and no ICE over TCP: UDP paths only.
    g_object_set(agent, "controlling-mode", host ? TRUE : FALSE, "upnp", FALSE, "ice-tcp", FALSE, "ice-udp", TRUE,
                 "force-relay", options.relayOnly ? TRUE : FALSE, nullptr);
    // One stream with a single component; the literal 1 in the later agent calls is that
    // component's id.
    stream = nice_agent_add_stream(agent, 1);
    const std::string relayIp = resolve(relay.host);
    // The relay's answer to the allocation also names this side's public address (the
    // server-reflexive candidate), so the same server is not asked again as a plain STUN
    // server: its answers to that would be taken for the relay's and lost.
    if (!relayIp.empty()) {
      nice_agent_set_relay_info(agent, stream, 1, relayIp.c_str(), relay.port, relay.user.c_str(),
                                relay.password.c_str(), NICE_RELAY_TYPE_TURN_UDP);
    }
    // The handlers are connected before gathering starts, so no signal can be missed.
    g_signal_connect(agent, "candidate-gathering-done", G_CALLBACK(onGathered), this);
    g_signal_connect(agent, "component-state-changed", G_CALLBACK(onState), this);
    g_signal_connect(agent, "new-selected-pair-full", G_CALLBACK(onPair), this);
    nice_agent_attach_recv(agent, stream, 1, context, onReceive, this);
    // If gathering cannot even start, no signal will come; setting the flag here spares
    // gatherAndSend its whole wait.
    if (!nice_agent_gather_candidates(agent, stream)) gathered = true;
  }

  // Collects this side's credentials and its IPv4 candidates as text, to be sent through the
  // lobby. The card may come back without candidates, which gatherAndSend treats as a failure.
  lobby::Card localCard() {
    lobby::Card card;
    gchar* ufrag = nullptr;
    gchar* pwd = nullptr;
    if (nice_agent_get_local_credentials(agent, stream, &ufrag, &pwd)) {
      card.ufrag = ufrag;
      card.pwd = pwd;
    }
    // g_free accepts null, so this also holds when the credentials could not be read.
    g_free(ufrag);
    g_free(pwd);
    GSList* list = nice_agent_get_local_candidates(agent, stream, 1);
    std::vector<NiceCandidate*> found;
    for (GSList* i = list; i; i = i->next) {
      auto* c = static_cast<NiceCandidate*>(i->data);
      if (nice_address_ip_version(&c->addr) == 4) found.push_back(c);
    }
    // The best first, so a cap keeps them.
    std::stable_sort(found.begin(), found.end(),
                     [](const NiceCandidate* a, const NiceCandidate* b) { return a->priority > b->priority; });
    for (NiceCandidate* c : found) {
      if (card.candidates.size() >= lobby::kMaxCandidates) break;
      gchar* sdp = nice_agent_generate_local_candidate_sdp(agent, c);
      // The other side's hear puts each line through splitLine and gives up on one that fails, so
      // a candidate that would not pass is left out here.
      if (sdp && lobby::splitLine(std::string("CAND ") + sdp)) card.candidates.emplace_back(sdp);
      g_free(sdp);
    }
    // Frees the list together with its candidates. The pointers in found only borrow them, so this
    // has to come after the loop.
    g_slist_free_full(list, reinterpret_cast<GDestroyNotify>(nice_candidate_free));
    return card;
  }

  // Hands the other side's card to the agent. Lines that do not parse are skipped and candidates
  // of another component are freed; it succeeds only when the agent took at least one.
  bool useRemoteCard(const lobby::Card& card) {
    if (!nice_agent_set_remote_credentials(agent, stream, card.ufrag.c_str(), card.pwd.c_str())) return false;
    GSList* list = nullptr;
    for (const auto& line : card.candidates) {
      NiceCandidate* c = nice_agent_parse_remote_candidate_sdp(agent, stream, line.c_str());
      if (c && c->component_id == 1) {
        list = g_slist_append(list, c);
      } else if (c) {
        nice_candidate_free(c);
      }
    }
    const int added = list ? nice_agent_set_remote_candidates(agent, stream, 1, list) : 0;
    g_slist_free_full(list, reinterpret_cast<GDestroyNotify>(nice_candidate_free));
    return added > 0;
  }

  bool openBridge() {
    // The address below leaves the port at 0, so the system picks a free one and getsockname reads
    // it back into the same variable.
    bridgeFd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (bridgeFd < 0 || bind(bridgeFd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        getsockname(bridgeFd, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
      return false;
    }
    if (host) {
      target.sin_family = AF_INET;
      target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      target.sin_port = htons(localPort);
      targetKnown = true;
    }
    bridgeSource = g_unix_fd_source_new(bridgeFd, G_IO_IN);
    // GLib calls an fd source's callback with onBridge's signature, not GSourceFunc's; the detour
    // through a plain function pointer only serves the cast.
    g_source_set_callback(bridgeSource, reinterpret_cast<GSourceFunc>(reinterpret_cast<void (*)()>(onBridge)), this,
                          nullptr);
    g_source_attach(bridgeSource, context);
    // Published once the socket is bound and its source attached; until then the game reads 0.
    bridgePort = ntohs(a.sin_port);
    return true;
  }

  static void onGathered(NiceAgent*, guint, gpointer self) { static_cast<Worker*>(self)->gathered = true; }
  static void onState(NiceAgent*, guint, guint, guint state, gpointer self) {
    static_cast<Worker*>(self)->state = static_cast<NiceComponentState>(state);
  }
  // The agent may select another pair later, and path and detail then follow it. A pair counts as
  // relayed when either end is a relay candidate.
  static void onPair(NiceAgent*, guint, guint, NiceCandidate* local, NiceCandidate* remote, gpointer self) {
    auto* w = static_cast<Worker*>(self);
    const bool relayed = local->type == NICE_CANDIDATE_TYPE_RELAYED || remote->type == NICE_CANDIDATE_TYPE_RELAYED;
    w->path = relayed ? Path::Relayed : Path::Direct;
    std::lock_guard<std::mutex> lock(w->mutex);
    w->pathDetail = addressText(local->addr) + " (" + kindName(local->type) + ") -> " + addressText(remote->addr) +
                    " (" + kindName(remote->type) + ")";
    w->selected = true;
  }
  // From the other machine: to the game's transport.
  static void onReceive(NiceAgent*, guint, guint, guint length, gchar* bytes, gpointer self) {
    auto* w = static_cast<Worker*>(self);
    // Until a guest's transport has sent its first datagram there is nowhere to deliver, so what
    // arrives is dropped, as UDP may do anyway.
    if (!w->targetKnown || w->bridgeFd < 0) return;
    sendto(w->bridgeFd, bytes, length, 0, reinterpret_cast<sockaddr*>(&w->target), sizeof w->target);
  }
  // From the game's transport: to the other machine. Only the game's own socket on loopback
  // may speak here (the guest's is the first to speak).
  static gboolean onBridge(gint fd, GIOCondition, gpointer self) {
    auto* w = static_cast<Worker*>(self);
    char buffer[2048];
    for (;;) {
      sockaddr_in from{};
      socklen_t n = sizeof from;
      const ssize_t got = recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &n);
      // The socket is non-blocking, so a negative result ends the loop once all waiting datagrams
      // are read.
      if (got < 0) break;
      const bool loopback = (ntohl(from.sin_addr.s_addr) >> 24) == 127;
      if (loopback && !w->targetKnown) {
        w->target = from;
        w->targetKnown = true;
      }
      // Once the target is set, a datagram has to match both its port and its address; others are
      // skipped without ending the loop.
      if (!loopback || from.sin_port != w->target.sin_port || from.sin_addr.s_addr != w->target.sin_addr.s_addr) {
        continue;
      }
      nice_agent_send(w->agent, w->stream, 1, static_cast<guint>(got), buffer);
    }
    // Keeps the source attached for the next datagrams.
    return G_SOURCE_CONTINUE;
  }

  // The whole rendezvous in order, on the worker thread. Each failure goes through fail and
  // returns; after success it stays in the last loop, pumping datagrams until stop is set.
  void run() {
    if (!connectLobby()) return fail(Error::NoLobby);
    if (!say(host ? "HOST " + options.version : "JOIN " + code + " " + options.version)) return fail(Error::NoLobby);
    std::optional<lobby::Relay> relay;
    // One deadline for all lines up to the relay, so a talkative lobby cannot extend it line by
    // line.
    const double firstUntil = nowSeconds() + options.lobbySeconds;
    while (!relay && !stop) {
      const auto words = hear(firstUntil);
      if (!words) return fail(heardNothing());
      if (refusal(*words)) return;
      if (host && (*words)[0] == "CODE" && words->size() == 3) {
        const auto c = lobby::normaliseCode((*words)[1]);
        if (!c) return fail(Error::LobbyFailed);
        {
          std::lock_guard<std::mutex> lock(mutex);
          code_ = *c;
        }
        // atoi gives 0 for text that is no number, and the clamp keeps the value within a day:
        // 100000 becomes 86400. The result also sets how long the host waits for a guest's card.
        codeSeconds = std::clamp(std::atoi((*words)[2].c_str()), 0, 24 * 3600);
      } else if ((relay = lobby::readRelay(*words))) {
      } else {
        return fail(Error::LobbyFailed);
      }
    }
    if (stop) return;
    // A host needs its CODE line before the relay line, because the relay ends the loop above.
    if (host && code_.empty()) return fail(Error::LobbyFailed);
    startAgent(*relay);
    // Set after code_ is stored, so a game that sees Waiting can show the code.
    if (host) stage = Stage::Waiting;

    auto gatherAndSend = [&]() {
      const double until = nowSeconds() + options.gatherSeconds;
      // Running out of time is not a failure by itself: the candidates found so far are still
      // sent.
      while (!gathered && !stop && nowSeconds() < until) {
        spin();
        g_usleep(2000);
      }
      const lobby::Card card = localCard();
      if (card.candidates.empty()) return false;
      for (const auto& line : lobby::cardLines(card)) {
        if (!say(line)) return false;
      }
      return true;
    };
    // The host sends its card before any guest exists. A false result may also come from the stop,
    // hence the choice of error.
    if (host && !gatherAndSend()) return fail(stop ? Error::None : Error::NoPath);
    // The other side's card: a guest's comes as soon as it has gathered, a host's whenever a
    // guest turns up (the lobby says when the code has expired).
    const double cardUntil = nowSeconds() + (host ? codeSeconds + 30.0 : options.lobbySeconds + 30.0);
    lobby::CardReader reader;
    for (;;) {
      // With a code valid for 600 s the host listens for up to 630 s, so the lobby's own expiry
      // notice can arrive first.
      const auto words = hear(cardUntil);
      if (!words) return fail(heardNothing());
      if (refusal(*words)) return;
      const auto step = reader.feed(*words);
      if (step == lobby::CardReader::Step::Bad) return fail(Error::LobbyFailed);
      if (step == lobby::CardReader::Step::Done) break;
    }
    stage = Stage::Connecting;
    // The guest gathers only now, after the host's card has been read completely.
    if (!host && !gatherAndSend()) return fail(stop ? Error::None : Error::NoPath);
    // Both cards have passed through the lobby, so its connection is no longer needed; -1 keeps
    // the destructor from closing the descriptor twice.
    close(lobbyFd);
    lobbyFd = -1;
    // The bridge opens first, because connectivity checks can start as soon as the remote
    // candidates are set, and onReceive needs a socket to deliver to.
    if (!openBridge() || !useRemoteCard(reader.card())) return fail(Error::NoPath);
    const double until = nowSeconds() + options.connectSeconds;
    while (!stop) {
      if (state == NICE_COMPONENT_STATE_FAILED || nowSeconds() > until) return fail(Error::NoPath);
      // Both are required: the state says the checks succeeded, and selected says onPair has
      // filled in path and pathDetail.
      if (selected && (state == NICE_COMPONENT_STATE_CONNECTED || state == NICE_COMPONENT_STATE_READY)) break;
      spin();
      g_usleep(2000);
    }
    // By now bridgePort, path and pathDetail are set. The loop below sleeps in the context until a
    // source is ready or the destructor of Rendezvous wakes it.
    stage = Stage::Connected;
    while (!stop) g_main_context_iteration(context, TRUE);
  }
};

std::unique_ptr<Rendezvous> Rendezvous::host(const RendezvousOptions& options, std::uint16_t localPort) {
  std::unique_ptr<Rendezvous> r(new Rendezvous);
  r->start(true, options, localPort, {});
  return r;
}

std::unique_ptr<Rendezvous> Rendezvous::join(const RendezvousOptions& options, const std::string& code) {
  std::unique_ptr<Rendezvous> r(new Rendezvous);
  r->start(false, options, 0, code);
  return r;
}

void Rendezvous::start(bool host, const RendezvousOptions& options, std::uint16_t localPort, const std::string& code) {
  // All of the worker's inputs are written before the thread is created, which makes them visible
  // to it without a lock.
  worker_ = std::make_shared<Worker>();
  worker_->host = host;
  worker_->options = options;
  worker_->localPort = localPort;
  worker_->code = code;
  // The thread holds its own shared pointer, so the Worker outlives a Rendezvous that is destroyed
  // while the thread is still busy.
  std::thread([w = worker_] {
    g_main_context_push_thread_default(w->context);
    w->run();
    g_main_context_pop_thread_default(w->context);
    w->finished = true;
  }).detach();
}

Rendezvous::~Rendezvous() {
  // The thread sees the stop within a few milliseconds and is waited for that long; one still
  // in a name lookup ends by itself later, so leaving a screen never stalls.
  if (!worker_) return;
  // The stop is set before the wakeup; the other way round, the thread could wake, see no stop and
  // go back to sleep.
  worker_->stop = true;
  g_main_context_wakeup(worker_->context);
  // At most 250 sleeps of 1 ms, so about a quarter of a second.
  for (int i = 0; i < 250 && !worker_->finished; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

Rendezvous::Stage Rendezvous::stage() const {
  return worker_->stage.load();
}
Rendezvous::Error Rendezvous::error() const {
  return worker_->error.load();
}
Rendezvous::Path Rendezvous::path() const {
  return worker_->path.load();
}
// The lifetime as the lobby announced it, not a countdown; 0 for a guest.
int Rendezvous::codeSeconds() const {
  return worker_->codeSeconds.load();
}
std::uint16_t Rendezvous::bridgePort() const {
  return worker_->bridgePort.load();
}

// Returns a copy made under the lock, so the caller keeps nothing that the worker may change. It
// is empty until the lobby has given a code.
std::string Rendezvous::code() const {
  std::lock_guard<std::mutex> lock(worker_->mutex);
  return worker_->code_;
}

std::string Rendezvous::otherVersion() const {
  std::lock_guard<std::mutex> lock(worker_->mutex);
  return worker_->otherVersion;
}

std::string Rendezvous::pathDetail() const {
  std::lock_guard<std::mutex> lock(worker_->mutex);
  return worker_->pathDetail;
}

}  // namespace pa::net
