// OnlineSession before the match: the handshake (same game version, data and netcode, or a
// refusal),
// the choices both sides make in the lobby, and the host's agreed start.
#include "platform/session/OnlineSession.h"

namespace pa {

// Checks version, then data, then netcode, and the first difference ends the handshake with a
// Refuse to the peer and a reason kept here. The protocol has to come first, as an older Hello
// lacks the later fields. A second Hello after an accepted one is bad.
OnlineSession::Heard OnlineSession::onHello(const netmsg::Hello& hello) {
  if (helloOk_) return Heard::Bad;
  if (hello.protocol != netmsg::kProtocol || hello.gameVersion != hooks_.gameVersion) {
    const std::string theirs = hello.protocol != netmsg::kProtocol ? "another version" : "version " + hello.gameVersion;
    // Worded for its reader: in the text sent, "the other side" is this machine, while the line
    // kept below says it the other way round. The netcode refusal does the same.
    send(netmsg::Refuse{"refused: the other side runs version " + hooks_.gameVersion + ", this one " +
                        (hello.protocol != netmsg::kProtocol ? "another" : hello.gameVersion)});
    const std::string line = "refused: the other side runs " + theirs + ", this one version " + hooks_.gameVersion;
    refused(Reason::OtherVersion, line, hello.protocol != netmsg::kProtocol ? std::string() : hello.gameVersion);
    return Heard::Done;
  }
  if (hello.dataHash != hooks_.dataHash) {
    // The first part that differs names it; a peer that sent its parts otherwise gets the
    // whole data's name.
    std::string name = hooks_.dataName, key;
    // Equal sizes keep the index below valid for both lists. If only the second of three hashes
    // differs, i = 1 gives the name and key; if no part differs, the key stays empty.
    if (hello.dataParts.size() == hooks_.dataParts.size()) {
      for (std::size_t i = 0; i < hooks_.dataParts.size(); ++i) {
        if (hello.dataParts[i] == hooks_.dataParts[i].hash) continue;
        name = hooks_.dataParts[i].name;
        key = hooks_.dataParts[i].key;
        break;
      }
    }
    const std::string line = "refused: the other side has other " + name;
    send(netmsg::Refuse{line});
    refused(Reason::OtherData, line, key);
    return Heard::Done;
  }
  if (hello.netcode != hooks_.netcode) {
    const std::string ours = netcodeName(hooks_.netcode), theirs = netcodeName(hello.netcode);
    send(netmsg::Refuse{"refused: the other side plays " + ours + " netcode, this one " + theirs});
    refused(Reason::OtherNetcode, "refused: the other side plays " + theirs + " netcode, this one " + ours, theirs);
    return Heard::Done;
  }
  helloOk_ = true;
  // Clears what an earlier refused peer may have left behind.
  message_.clear();
  reason_ = Reason::None;
  detail_.clear();
  phase_ = Phase::Lobby;
  engine_.events().emit("online", {{"what", "connected"}, {"peer", link_->peerAddress()}});
  // Choices made before the lobby were only stored, as setLocalFields and setReady send in the
  // lobby alone; the peer gets their current state here.
  send(netmsg::Setup{localFields_});
  send(netmsg::Ready{localReady_});
  return Heard::Ok;
}

OnlineSession::Heard OnlineSession::onRefuse(const netmsg::Refuse& refuse) {
  // Only an answer to this side's Hello; a host refused by a peer waits for the next one.
  if (helloOk_) return Heard::Bad;
  refused(Reason::PeerRefused, refuse.reason, refuse.reason);
  return Heard::Done;
}

void OnlineSession::setLocalFields(const Fields& fields) {
  if (fields == localFields_) return;
  localFields_ = fields;
  if (phase_ == Phase::Lobby) send(netmsg::Setup{localFields_});
}

void OnlineSession::setReady(bool ready) {
  if (ready == localReady_) return;
  localReady_ = ready;
  if (phase_ == Phase::Lobby) send(netmsg::Ready{localReady_});
}

OnlineSession::Heard OnlineSession::onSetup(const netmsg::Setup& setup) {
  if (phase_ != Phase::Lobby) return Heard::Bad;
  // Replaces the whole list, so a field missing from the new Setup is gone. The flag below tells
  // an empty list that arrived from none at all.
  remoteFields_ = setup.fields;
  remoteFieldsKnown_ = true;
  return Heard::Ok;
}

OnlineSession::Heard OnlineSession::onReady(const netmsg::Ready& ready) {
  if (phase_ != Phase::Lobby) return Heard::Bad;
  remoteReady_ = ready.ready;
  return Heard::Ok;
}

// Only the host may start, from the lobby and with both sides ready; otherwise it returns false
// and changes nothing.
bool OnlineSession::start(const replay::Header& header) {
  if (role_ != Role::Host || phase_ != Phase::Lobby || !localReady_ || !remoteReady_) return false;
  delay_ = hooks_.netcode == netmsg::Netcode::Rollback
               ? rollbackDelayFor(link_->roundTripMs(), link_->roundTripVarianceMs())
               : delayFor(link_->roundTripMs(), link_->roundTripVarianceMs());
  // Must go before Start: the guest takes this delay only while in the lobby, and onStart leaves
  // it. Afterwards a Delay for tick 0 would be refused as already past.
  send(netmsg::Delay{0, static_cast<std::uint8_t>(delay_)});
  send(netmsg::Start{replay::headerText(header)});
  agreed_ = header;
  // The header and phase are set before the scene loads, because scenePreparing ignores a scene
  // unless the phase is Starting and the agreed header matches it.
  phase_ = Phase::Starting;
  engine_.scenes().loadScene(header.sceneName);
  return true;
}

// The guest's half of start: parses the host's header, checks that this machine can play it, then
// loads the same scene.
OnlineSession::Heard OnlineSession::onStart(const netmsg::Start& start) {
  if (role_ != Role::Guest || phase_ != Phase::Lobby || !helloOk_) return Heard::Bad;
  std::string error;
  auto parsed = replay::parseReplay(
      start.header, hooks_.gameVersion, [](std::string_view) { return false; }, error);
  const SceneEntry* scene = parsed ? engine_.scenes().resolve(parsed->header.sceneName) : nullptr;
  // The scene name must resolve here to the same build index as the host's, the header may carry
  // no held buttons or axes, and the records hook must exist and accept the scene. Testing parsed
  // and scene first keeps the later terms from reading through nothing.
  const bool ok = parsed && scene && scene->buildIndex == parsed->header.sceneIndex && parsed->header.held.empty() &&
                  parsed->header.axes.empty() && hooks_.replay.records &&
                  hooks_.replay.records(parsed->header.sceneIndex, parsed->header.sceneName);
  if (!ok) {
    // Tells the host before this side finishes, since the host has already gone on to Starting.
    send(netmsg::Leave{});
    finish(End::Failed, Reason::NotStartable, "the host's match could not be started here");
    return Heard::Done;
  }
  agreed_ = parsed->header;
  phase_ = Phase::Starting;
  engine_.scenes().loadScene(agreed_->sceneName);
  return Heard::Ok;
}

}  // namespace pa
