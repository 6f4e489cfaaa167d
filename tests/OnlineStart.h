#pragma once
// Two sessions of a test pair brought to their match: both in the lobby, both ready, the
// host's start of `header`. `runUntil` ticks both machines until its condition holds (false
// when it does not in time); false when a step did not come about.
#include <functional>

#include "platform/session/OnlineSession.h"

namespace pa::test {

inline bool startOnlineMatch(OnlineSession& host, OnlineSession& guest, const replay::Header& header,
                             const std::function<bool(const std::function<bool()>&)>& runUntil) {
  if (!runUntil(
          [&] { return host.phase() == OnlineSession::Phase::Lobby && guest.phase() == OnlineSession::Phase::Lobby; }))
    return false;
  host.setReady(true);
  guest.setReady(true);
  return runUntil([&] { return host.remoteReady(); }) && host.start(header);
}

}  // namespace pa::test
