#pragma once
// A match by code: the rendezvous with the other machine through the lobby (the setting
// LobbyAddress) kept for as long as the match, since the match's datagrams go through it.
// It logs the host's code and how the meeting went, and gives the ONLINE screen its words
// for every stage and failure.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/net/Rendezvous.h"

namespace pa {

class OnlineCode : public EngineSystem {
 public:
  static constexpr const char* kLobbyKey = "LobbyAddress";
  // No domain of the game's own yet: the package's placeholder stands in (README says how to
  // point it at a lobby of one's own).
  static constexpr const char* kDefaultLobby = "lobby.pitcharcade.example.org";

  // Where the lobby is, from the store; nothing when the setting names no usable address.
  static std::optional<net::RendezvousOptions> options(Engine& engine, bool relayOnly);
  // Starts a host's (`port`: its own) or a guest's rendezvous and adds it to the engine; null
  // when the lobby's address is unusable.
  static OnlineCode* host(Engine& engine, std::uint16_t port, bool relayOnly);
  // `blocking`: a headless guest, which has no session yet to wait in the network for it.
  static OnlineCode* join(Engine& engine, const std::string& code, bool relayOnly, bool blocking);
  static OnlineCode* of(Engine& engine);
  static void drop(Engine& engine);

  OnlineCode(Engine& engine, std::unique_ptr<net::Rendezvous> rendezvous, bool host, bool blocking);
  net::Rendezvous& rendezvous() { return *rendezvous_; }
  const net::Rendezvous& rendezvous() const { return *rendezvous_; }
  bool isHost() const { return host_; }
  // What the player reads about it: a failure (empty while none), the path ("DIRECT").
  std::string errorText() const;
  std::string pathText() const;

  void beginFrame(float realDt) override;

 private:
  // Logs the code once known and the outcome once there is one; the stage it saw.
  net::Rendezvous::Stage log();

  Engine& engine_;
  std::unique_ptr<net::Rendezvous> rendezvous_;
  bool host_;
  bool blocking_;
  bool codeLogged_ = false;
  bool endLogged_ = false;
};

}  // namespace pa
