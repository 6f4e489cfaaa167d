// A whole rollback match of the real game between two engines in one process, over loopback
// ENet with the link's test impairment (delay, jitter, reordering and loss, seeded, on a clock
// of the test's own: a tick of 1/60 s a round), both sides headless and played by the bot.
// Both must give the same hashes and result with no desync, after rollbacks deep ones among
// them; and each side's event log of confirmed ticks must be what its replay, played back by
// the executable and checked hash by hash, tells of the match.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FreePort.h"
#include "RunGame.h"
#include "TempDir.h"
#include "match/BallTrace.h"
#include "platform/core/Engine.h"
#include "platform/session/OnlineSession.h"
#include "platform/session/ReplayRecorder.h"
#include "players/AutoPlay.h"
#include "scenes/MatchOnline.h"
#include "scenes/MatchReplay.h"
#include "scenes/SceneTable.h"

namespace pa {
namespace {

namespace fs = std::filesystem;

struct Side {
  Engine engine{1, SettingsStore::inMemory()};
  std::shared_ptr<OnlineSession> session;
  fs::path replays;
  Side(const fs::path& folder, std::uint64_t seed) : replays(folder) {
    engine.log().setEcho(false);
    registerScenes(engine);
    engine.setPicturesDrawn(false);
    engine.events().setRecord(true);
    engine.settings().setInt("TimeMatch", 1);
    engine.addSystem(std::make_shared<AutoPlay>(engine, seed));
    // As the executable has it, which plays the replays back.
    engine.addSystem(std::make_shared<BallTrace>(engine));
    engine.addSystem(std::make_shared<ReplayRecorder>(engine, matchReplayHooks(), folder.string(), PA_VERSION));
    engine.scenes().add(900, "Waiting", [](Scene&) {});
    engine.loadSceneNow("Waiting");
  }
  // The match's lines as a playback tells them too: none of the session's own, and not who
  // plays which way (an online side tells its own person, a playback both).
  std::vector<std::string> matchLines() const {
    std::vector<std::string> out;
    bool in = false;
    for (const auto& l : const_cast<Engine&>(engine).events().lines()) {
      if (l.find("\"event\":\"scene\"") != std::string::npos) in = l.find("Stadium") != std::string::npos;
      if (in && l.find("\"event\":\"online") == std::string::npos && l.find("\"event\":\"sides\"") == std::string::npos)
        out.push_back(l);
    }
    return out;
  }
  std::vector<std::string> lines(const std::string& kind) const {
    std::vector<std::string> out;
    for (const auto& l : const_cast<Engine&>(engine).events().lines()) {
      if (l.find("\"event\":\"" + kind + "\"") != std::string::npos) out.push_back(l);
    }
    return out;
  }
};

std::vector<std::string> playedBack(const fs::path& replays) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(replays)) files.push_back(e.path());
  EXPECT_EQ(files.size(), 1u);
  if (files.empty()) return {};
  const test::GameRun r = test::runGame("--headless --events --replay " + files[0].string());
  EXPECT_EQ(r.code, 0) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
  std::vector<std::string> out;
  bool in = false;
  std::size_t at = 0;
  while (at < r.out.size()) {
    const std::size_t end = r.out.find('\n', at);
    const std::string l = r.out.substr(at, end - at);
    at = end == std::string::npos ? r.out.size() : end + 1;
    if (l.find("\"event\":\"scene\"") != std::string::npos) in = l.find("Stadium") != std::string::npos;
    // The playback's own verdict is not the match's.
    if (in && l.rfind("{", 0) == 0 && l.find("\"event\":\"replay\"") == std::string::npos &&
        l.find("\"event\":\"sides\"") == std::string::npos)
      out.push_back(l);
  }
  return out;
}

TEST(RollbackMatchTest, ABadLineMatchOfBotsGivesTheSameHashesAndResultAndItsRepliesTellTheSameMatch) {
  test::TempDir dir("pa-rollback-match");
  Side host(dir.path / "host", 3), guest(dir.path / "guest", 8);
  const std::uint16_t port = test::freePort();
  std::string error;
  host.session = OnlineSession::host(host.engine, matchOnlineHooks(), port, error);
  ASSERT_TRUE(host.session) << error;
  guest.session = OnlineSession::join(guest.engine, matchOnlineHooks(), "127.0.0.1", port, error);
  ASSERT_TRUE(guest.session) << error;
  host.engine.addSystem(host.session);
  guest.engine.addSystem(guest.session);
  double clock = 0.0;
  // Each side sends a packet a round: rounds at most some 1400 a second of real time keep
  // them under the link's flood limit.
  auto last = std::chrono::steady_clock::now();
  const auto round = [&] {
    host.engine.tick(1.0f / 60.0f);
    guest.engine.tick(1.0f / 60.0f);
    clock += 1.0 / 60.0;
    last += std::chrono::microseconds(700);
    std::this_thread::sleep_until(last);
  };
  for (int i = 0; i < 5000 && host.session->phase() != OnlineSession::Phase::Lobby; ++i) round();
  ASSERT_EQ(host.session->phase(), OnlineSession::Phase::Lobby);
  // 100 ms round trip, +-30 ms of jitter each way (packets overtake one another), and 5 % and
  // 10 % of the input packets lost.
  const auto impair = [&](OnlineSession& s, double loss, std::uint64_t seed) {
    net::NetLink::Impairment i;
    i.delayMs = 50.0;
    i.jitterMs = 30.0;
    i.loss = loss;
    i.seed = seed;
    i.clock = [&clock] { return clock; };
    s.impair(i);
  };
  impair(*host.session, 0.05, 11);
  impair(*guest.session, 0.10, 12);
  host.session->setReady(true);
  guest.session->setReady(true);
  for (int i = 0; i < 600 && !host.session->remoteReady(); ++i) round();
  ASSERT_TRUE(host.session->start(onlineMatchHeader(host.engine, {1, "Italy", "Brazil"})));
  for (int i = 0; i < 60 * 60 * 10; ++i) {
    round();
    if (host.session->phase() == OnlineSession::Phase::Over && guest.session->phase() == OnlineSession::Phase::Over)
      break;
  }
  ASSERT_EQ(host.session->end(), OnlineSession::End::Finished)
      << host.session->message() << " phases " << static_cast<int>(host.session->phase()) << "/"
      << static_cast<int>(guest.session->phase()) << " ticks " << host.session->stats().ticks << "/"
      << guest.session->stats().ticks << " waited " << host.session->stats().waitedTicks << "/"
      << guest.session->stats().waitedTicks << " slows " << host.session->stats().syncSlows << "/"
      << guest.session->stats().syncSlows << " rb " << host.session->stats().rollbacks << " present "
      << host.session->presentTick() << "/" << guest.session->presentTick() << " confirmed "
      << host.session->confirmedTick() << "/" << guest.session->confirmedTick() << " bad "
      << host.session->stats().badPackets << "/" << guest.session->stats().badPackets << " dropped "
      << host.session->stats().droppedPackets << "/" << guest.session->stats().droppedPackets << " held "
      << host.engine.held() << guest.engine.held() << " scene " << host.engine.scene().name() << "/"
      << guest.engine.scene().name();
  ASSERT_EQ(guest.session->end(), OnlineSession::End::Finished) << guest.session->message();

  const auto hostResult = host.lines("result");
  ASSERT_EQ(hostResult.size(), 1u);
  EXPECT_EQ(guest.lines("result"), hostResult);
  const auto hostHashes = host.lines("online_hash");
  EXPECT_GT(hostHashes.size(), 50u);
  EXPECT_EQ(guest.lines("online_hash"), hostHashes);
  EXPECT_EQ(guest.lines("goal"), host.lines("goal"));
  for (Side* s : {&host, &guest}) {
    const OnlineSession::Stats st = s->session->stats();
    EXPECT_GT(st.rollbacks, 20);
    EXPECT_GE(st.rbDepthMax, 6);
    EXPECT_LE(st.predictMax, OnlineSession::kMaxPredict);
    const auto end = s->lines("online_end");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_NE(end[0].find("\"netcode\":\"rollback\""), std::string::npos) << end[0];
  }
  // Each side's log of confirmed ticks is its replay's, line for line (the times included).
  for (Side* s : {&host, &guest}) {
    const std::vector<std::string> live = s->matchLines(), back = playedBack(s->replays);
    ASSERT_GT(live.size(), 100u);
    ASSERT_EQ(live.size(), back.size());
    for (std::size_t i = 0; i < live.size(); ++i) ASSERT_EQ(live[i], back[i]) << i;
  }
}

}  // namespace
}  // namespace pa
