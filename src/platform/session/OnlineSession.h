#pragma once
// An online match between two machines: the connection (host waits, guest joins), the
// handshake (same game version, data and netcode, or a refusal with one line on both sides),
// the choices both make before the match, the agreed start, and the match itself. Each tick's
// inputs of both sides are exchanged. In lockstep a tick runs only when both are known (the
// engine is held meanwhile, so both clocks stop). In rollback this side's presses play after
// 0-2 ticks, the other side's not yet arrived are guessed, and a late frame that differs from
// its guess restores the snapshot before it and plays the ticks since again (Engine::rerun);
// events, the replay and the state hash tell confirmed ticks only. Once a second both compare
// the game's state hash. A quiet line shows as waiting after kWaitNotice and ends the match
// after kLostAfter; a desync ends it on both with both replays kept. The match plays from an
// in-memory copy of the settings, so it changes nothing the player keeps.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Snapshot.h"
#include "platform/net/NetLink.h"
#include "platform/session/Lockstep.h"
#include "platform/session/ReplayFile.h"
#include "platform/session/ReplayHooks.h"

namespace pa {

struct OnlineHooks {
  std::string gameVersion;
  // Both machines must play the same data, called by the game's name for it in the log line
  // of a refusal ("the other side has other <dataName>").
  std::uint64_t dataHash = 0;
  std::string dataName = "game data";
  // The same data in parts, in a fixed order (team files, clips, rigs...): a refusal names the
  // first part that differs, by `name` in its log line and by `key` in detail() for the screens.
  struct DataPart {
    std::string key;
    std::string name;
    std::uint64_t hash = 0;
  };
  std::vector<DataPart> dataParts;
  // The input names each side presses in a match, in the same order for both (at most 16):
  // side 0 is the host's (home), side 1 the guest's. A machine's person plays with side 0's
  // names (person 1's keys, pad and touch controls) or its own side's.
  std::vector<std::string> sideNames[2];
  // Where both go when a match ends early (lost, left, desync).
  std::string titleScene;
  // The settings, the state kept outside the store and the state hash of a match.
  ReplayHooks replay;
  // How this side keeps in step; the other side must keep in step the same way.
  netmsg::Netcode netcode = netmsg::Netcode::Rollback;
};

class RerunAudio;
class ReplayRecorder;

class OnlineSession : public EngineSystem {
 public:
  enum class Role : std::int32_t { Host, Guest };
  enum class Phase : std::int32_t { Waiting, Connecting, Lobby, Starting, Playing, Over };
  enum class End : std::int32_t { None, Refused, Failed, Lost, Left, PeerLeft, Desync, Finished };
  // Why, for the game to put into words: a refusal (this side's or the other's), a failure to
  // start, or how a match ended.
  enum class Reason : std::int32_t {
    None,
    OtherVersion,  // detail(): the other side's version (empty: another protocol altogether)
    OtherData,     // the other side plays other data (OnlineHooks::dataHash); detail(): the key of
                   // the first part that differs (empty when none can be named)
    Unidentified,  // connected and never said who it is
    LeftEarly,     // went before the handshake
    PeerRefused,   // the other side refused this one; detail(): its line
    NoAnswer,      // no host answered
    NotStartable,  // the host's starting header cannot be built here
    Lost,
    Left,
    PeerLeft,
    OutOfStep,     // detail(): the second whose state hashes differ
    EndedApart,    // the other side's match ended at another tick
    NoGuest,       // a host's wait (setWaitLimit) ran out with no guest
    OtherNetcode,  // the other side keeps in step another way; detail(): its netcode's name
    NoSnapshot,    // the match cannot be rolled back (a snapshot could not be made or found)
  };
  // The exit code of a run that ends with its session (headless), one for each kind of ending;
  // 1, 2 and 3 are the run's own (a failure, a bad command line, an unchecked replay).
  enum ExitCode : int {
    kExitFinished = 0,
    kExitLost = 10,        // the connection was lost
    kExitOutOfStep = 11,   // the two sides went out of step
    kExitRefused = 12,     // refused at the handshake (version, data, or by the other side)
    kExitNoAnswer = 13,    // no answer from the host
    kExitNoPlace = 14,     // a port it cannot have, or an address it cannot find
    kExitPeerLeft = 15,    // the other side left
    kExitLeft = 16,        // this side left
    kExitNotStarted = 17,  // the host's match could not be started here
    kExitNoGuest = 18,     // a host's wait ran out with no guest
    kExitNoCode = 19,      // a match code the lobby could not match
  };
  using Fields = std::vector<std::pair<std::string, std::string>>;

  static constexpr double kWaitNotice = 0.5;             // seconds of waiting before the person is told
  static constexpr double kLostAfter = 10.0;             // seconds without a word from the other side
  static constexpr double kAliveEvery = 0.25;            // a word while nothing else is said
  static constexpr std::int64_t kFirstDelayReview = 60;  // ticks into the match of the first review
  static constexpr std::int64_t kDelayReview = 300;      // ticks between the host's delay reviews
  static constexpr std::int64_t kDelayLead = 60;         // a new delay starts this many ticks later
  // Rollback: a side runs at most this many ticks past the other side's newest frame it knows
  // (then it holds, as lockstep does), and plays its own presses at most this many ticks late.
  static constexpr int kMaxPredict = 10;
  static constexpr int kRollbackMaxDelay = 2;
  // The snapshots kept: the tick a rollback goes back to lies at most kMaxPredict behind the
  // present, with room to spare for a delay.
  static constexpr std::size_t kRingSize = kMaxPredict + kRollbackMaxDelay + 4;
  // Time sync: every this many ticks a side whose lead (ticks run past the other side's newest
  // frame) passes the other side's by kSyncLeadGap holds one frame. A side ahead by k ticks
  // leads by about 2k; two level sides measure up to 2 apart.
  static constexpr std::int64_t kSyncEvery = 30;
  static constexpr std::int64_t kSyncLeadGap = 3;

  // Null with `error` (and `failure`, when given) set when the port cannot be had or the
  // address is unknown.
  static std::shared_ptr<OnlineSession> host(Engine& engine, OnlineHooks hooks, std::uint16_t port, std::string& error,
                                             net::NetLink::Failure* failure = nullptr);
  static std::shared_ptr<OnlineSession> join(Engine& engine, OnlineHooks hooks, const std::string& address,
                                             std::uint16_t port, std::string& error,
                                             net::NetLink::Failure* failure = nullptr);
  ~OnlineSession() override;

  // A run that ends with the session (headless): kExitFinished when the match was played to
  // its end, and each other ending its own code (ExitCode).
  static int exitCode(End end, Reason why);
  Role role() const { return role_; }
  Phase phase() const { return phase_; }
  End end() const { return end_; }
  // One line on how it ended (empty while it goes on), in English for the log and stderr; a
  // host that refused a peer and waits again keeps it until the next peer is let in.
  const std::string& message() const { return message_; }
  // The same as a code and its detail, for the screens.
  Reason reason() const { return reason_; }
  const std::string& detail() const { return detail_; }
  std::uint16_t port() const { return port_; }
  std::string peerAddress() const { return link_ ? link_->peerAddress() : std::string(); }

  // Before the match: this side's choices (sent whenever they change), the other side's, and
  // whether each side is ready.
  void setLocalFields(const Fields& fields);
  const Fields& remoteFields() const { return remoteFields_; }
  bool remoteFieldsKnown() const { return remoteFieldsKnown_; }
  void setReady(bool ready);
  bool localReady() const { return localReady_; }
  bool remoteReady() const { return remoteReady_; }
  // The host starts the match once both are ready: both machines load the header's scene and
  // build it from its seed, settings and state. False when it cannot start now.
  bool start(const replay::Header& header);
  const std::optional<replay::Header>& agreed() const { return agreed_; }
  // The input delay the match plays with (ticks).
  int delay() const { return lockstep_ ? lockstep_->delay() : delay_; }
  static int delayFor(std::uint32_t roundTripMs, std::uint32_t varianceMs);
  // Rollback's delay (0..kRollbackMaxDelay): enough of the one-way trip to keep rollbacks short.
  static int rollbackDelayFor(std::uint32_t roundTripMs, std::uint32_t varianceMs);
  netmsg::Netcode netcode() const { return hooks_.netcode; }
  // Rollback: the newest tick run, and the newest up to which both sides' frames are known.
  std::int64_t presentTick() const { return present_; }
  std::int64_t confirmedTick() const { return confirmed_; }
  static const char* netcodeName(netmsg::Netcode netcode);

  // The match waits for the other side (and has for kWaitNotice).
  bool waiting() const;
  // This side leaves (the other is told).
  void leave();
  // A headless run waits inside the network while the match is held instead of spinning.
  void setBlocking(bool blocking) { blocking_ = blocking; }
  // Shorter notices for tests of a quiet line.
  void setTimeouts(double waitNotice, double lostAfter) {
    waitNotice_ = waitNotice;
    lostAfter_ = lostAfter;
  }
  // Quit the run once the session is over (a command-line match).
  void setQuitWhenOver(bool quit) { quitWhenOver_ = quit; }
  // A host with no guest on the line gives up after `seconds` of hosting (Reason::NoGuest);
  // 0 waits for ever.
  void setWaitLimit(double seconds) { waitLimit_ = seconds; }
  // Tests: a bad line on loopback (net::NetLink::setImpairment).
  void impair(net::NetLink::Impairment impairment) {
    if (link_) link_->setImpairment(std::move(impairment));
  }

  // Counters for the player's view and the network lab.
  struct Stats {
    std::int64_t ticks = 0;            // match ticks run
    std::int64_t waitedTicks = 0;      // ticks that had to wait for the other side
    std::uint64_t badPackets = 0;      // packets dropped as malformed or out of place
    std::uint64_t droppedPackets = 0;  // too large, or beyond the flood limit
    std::uint64_t conflicts = 0;       // a tick's frame that differed from the one known
    std::uint32_t roundTripMs = 0;
    std::int64_t heldMs = 0;       // wall time in the match with no tick run (waiting, or time sync)
    std::int64_t rollbacks = 0;    // restores
    double rbDepthMean = 0.0;      // ticks played again per rollback
    std::int64_t rbDepthMax = 0;   //
    std::int64_t resimUsMean = 0;  // per frame that rolled back: its restore and ticks played again
    std::int64_t resimUsP99 = 0;   //
    std::int64_t predictMax = 0;   // most ticks run past the other side's newest frame known
    std::int64_t syncSlows = 0;    // frames held for time sync
  };
  Stats stats() const;

  void beginFrame(float realDt) override;
  void rerunFrame() override;
  void afterInput() override;
  void endFrame() override;
  // Rollback: the match's end waits until every tick before it is confirmed, its scene standing.
  bool holdsSceneLoad() const override;
  bool freezesLeavingScene() const override { return holdsSceneLoad(); }
  void scenePreparing(int buildIndex, const std::string& name) override;
  void sceneUnloading(Scene&) override;

 private:
  OnlineSession(Engine& engine, OnlineHooks hooks, Role role, std::unique_ptr<net::NetLink> link, std::uint16_t port);
  double now() const;
  void pump(int waitMs);
  void handle(const net::Packet& packet);
  // What a message from the other side came to: heard (the line is alive), out of place (a bad
  // packet), or it ended or reset the session.
  enum class Heard : std::int32_t { Ok, Bad, Done };
  Heard on(const netmsg::Message& m);
  Heard onHello(const netmsg::Hello& hello);
  Heard onRefuse(const netmsg::Refuse& refuse);
  Heard onSetup(const netmsg::Setup& setup);
  Heard onReady(const netmsg::Ready& ready);
  Heard onDelay(const netmsg::Delay& delay);
  Heard onStart(const netmsg::Start& start);
  Heard onInputs(const netmsg::Inputs& inputs);
  Heard onHash(const netmsg::Hash& hash);
  Heard onLeave();
  Heard onDone(const netmsg::Done& done);
  static const char* endName(End end);
  // A frame of the match: this side's inputs captured and sent, both sides' applied.
  void playFrame(double t, bool held);
  void send(const netmsg::Message& m, net::Channel channel = net::Channel::Reliable);
  void finish(End end, Reason why, std::string message, std::string detail = {});
  void refused(Reason why, const std::string& line, std::string detail = {});
  void afterMatch();
  void applyFrames();
  void sendInputs(net::Channel channel = net::Channel::Sequenced);
  std::uint16_t localFrame() const;
  std::uint16_t validBits() const;
  void reviewDelay();
  // The host's reviews: the first a second into the match, then every kDelayReview ticks.
  void reviewOnSchedule();
  int minDelay() const;
  int maxDelay() const;
  bool rollback() const { return lockstep_ && hooks_.netcode == netmsg::Netcode::Rollback; }
  // Shared by both netcodes: a tick has run (its frames are behind), once a second's hash.
  void tickRan();
  void lockstepEndFrame();
  // Rollback (OnlineRollback.cpp).
  void rollbackStart();
  void applyGuessedFrames();
  void rollbackEndFrame();
  bool saveTick();
  void checkGuesses();
  void confirmTicks(std::int64_t upTo);
  void sendConfirmedHashes();
  void stopHolding();
  void noteHeld(bool held);
  std::int64_t lead() const;
  std::uint64_t compareHash(std::int64_t second, std::uint64_t value);

  Engine& engine_;
  OnlineHooks hooks_;
  Role role_;
  std::unique_ptr<net::NetLink> link_;
  std::uint16_t port_;
  Phase phase_;
  End end_ = End::None;
  std::string message_;
  Reason reason_ = Reason::None;
  std::string detail_;
  bool helloSent_ = false;
  bool helloOk_ = false;
  Fields localFields_;
  Fields remoteFields_;
  bool remoteFieldsKnown_ = false;
  bool localReady_ = false;
  bool remoteReady_ = false;
  std::optional<replay::Header> agreed_;
  int delay_ = Lockstep::kMinDelay;
  std::optional<Lockstep> lockstep_;
  std::unique_ptr<SettingsStore> savedStore_;
  std::vector<replay::StateValue> savedState_;
  std::vector<std::pair<std::int64_t, std::uint64_t>> localHashes_;
  std::vector<std::pair<std::int64_t, std::uint64_t>> remoteHashes_;
  std::chrono::steady_clock::time_point start_;
  double lastHeard_ = 0.0;
  double connectedAt_ = 0.0;
  double lastSaid_ = 0.0;
  double waitingSince_ = -1.0;
  double waitNotice_ = kWaitNotice;
  double lostAfter_ = kLostAfter;
  double waitLimit_ = 0.0;
  double lastInputsSent_ = -1.0;
  std::int64_t lastSentFrame_ = -1;
  bool ranTick_ = false;
  bool blocking_ = false;
  bool quitWhenOver_ = false;
  bool peerDone_ = false;
  std::int64_t peerDoneTick_ = 0;
  std::int64_t ticks_ = 0;
  std::int64_t waitedTicks_ = 0;
  std::uint64_t bad_ = 0;
  // Rollback.
  SnapshotRing ring_{kRingSize};
  std::map<std::int64_t, std::uint16_t> guessed_;  // the other side's frame played, by tick not yet sure
  std::map<std::int64_t, std::size_t> marks_;      // the event log's held mark after each such tick
  std::map<std::int64_t, std::uint64_t> hashes_;   // this side's hash of each second not yet sure
  std::int64_t confirmed_ = 0;                     // every tick up to here is sure
  std::int64_t present_ = 0;                       // the newest tick run
  std::int64_t peerLead_ = 0;
  std::int64_t nextSync_ = kSyncEvery;
  std::int64_t rerunTo_ = -1;  // the tick a rerun under way ends at
  std::chrono::steady_clock::time_point rerunStart_{};
  std::shared_ptr<RerunAudio> audio_;
  ReplayRecorder* recorder_ = nullptr;
  std::int64_t rollbacks_ = 0;
  std::int64_t depthSum_ = 0;
  std::int64_t depthMax_ = 0;
  std::vector<std::int64_t> resimUs_;
  std::int64_t predictMax_ = 0;
  std::int64_t syncSlows_ = 0;
  // Wall time held in the match (both netcodes).
  double heldSince_ = -1.0;
  double heldTotal_ = 0.0;
};

}  // namespace pa
