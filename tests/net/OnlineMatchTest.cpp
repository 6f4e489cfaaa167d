// A whole online match in lockstep between two processes over loopback, both sides played by
// the bot (RollbackMatchTest plays rollback's):
// both logs end with the same result and the same hash second by second, and both keep the
// match's replay. The guest plays as an older CPU would (no AVX2 or FMA variants of glibc's
// float functions), so a match that depends on the CPU would show here.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FreePort.h"
#include "RunGame.h"
#include "TempDir.h"
#include "platform/net/NetLink.h"

namespace pa {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines(const fs::path& file, const std::string& what) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string l; std::getline(in, l);) {
    // The time stamps are each side's own game clock, which the two share; keep them.
    if (l.find(what) != std::string::npos) out.push_back(l);
  }
  return out;
}

std::size_t replays(const fs::path& data) {
  std::size_t n = 0;
  if (fs::exists(data / "replays")) {
    for (const auto& e : fs::directory_iterator(data / "replays")) n += e.path().extension() == ".replay";
  }
  return n;
}

TEST(OnlineMatchTest, TwoProcessesPlayOneMatchToTheSameResultAndHashes) {
  test::TempDir dir("pa-online");
  const fs::path host = dir.path / "host", guest = dir.path / "guest";
  const std::string bin = PA_BINARY;
  for (const fs::path& d : {host, guest}) {
    // The shortest match: about 75 s of play.
    ASSERT_EQ(std::system((bin + " --data-dir " + d.string() + " --set TimeMatch=1").c_str()), 0);
  }
  const std::string port = std::to_string(test::freePort());
  const std::string cmd =
      "(" + bin + " --headless --events --autoplay --seed 3 --seconds 900 --netcode lockstep --host " + port +
      " --data-dir " + host.string() + " > " + (dir.path / "host.log").string() + " 2> " +
      (dir.path / "host.err").string() + "; echo $? > " + (dir.path / "host.code").string() +
      ") & sleep 0.3; GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA " + bin +
      " --headless --events --autoplay --seed 8 --seconds 900 --netcode lockstep --join 127.0.0.1:" + port +
      " --data-dir " + guest.string() + " > " + (dir.path / "guest.log").string() + " 2> " +
      (dir.path / "guest.err").string() + "; echo $? > " + (dir.path / "guest.code").string() + "; wait";
  ASSERT_EQ(std::system(("timeout 240 sh -c '" + cmd + "'").c_str()), 0);
  for (const char* side : {"host", "guest"}) {
    SCOPED_TRACE(side);
    std::ifstream code(dir.path / (std::string(side) + ".code"));
    int c = -1;
    code >> c;
    EXPECT_EQ(c, 0);
    const auto end = lines(dir.path / (std::string(side) + ".log"), "\"online_end\"");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_NE(end[0].find("\"end\":\"finished\""), std::string::npos) << end[0];
    EXPECT_NE(end[0].find("\"conflicts\":0"), std::string::npos) << end[0];
  }
  const auto hostResult = lines(dir.path / "host.log", "\"event\":\"result\"");
  ASSERT_EQ(hostResult.size(), 1u);
  EXPECT_EQ(lines(dir.path / "guest.log", "\"event\":\"result\""), hostResult);
  const auto hostHashes = lines(dir.path / "host.log", "\"online_hash\"");
  EXPECT_GT(hostHashes.size(), 60u);
  EXPECT_EQ(lines(dir.path / "guest.log", "\"online_hash\""), hostHashes);
  EXPECT_EQ(lines(dir.path / "guest.log", "\"event\":\"goal\""), lines(dir.path / "host.log", "\"event\":\"goal\""));
  EXPECT_EQ(replays(host), 1u);
  EXPECT_EQ(replays(guest), 1u);
  // The guest's replay plays the match again on its own, second by second alike.
  for (const auto& e : fs::directory_iterator(guest / "replays")) {
    EXPECT_EQ(std::system((bin + " --headless --replay " + e.path().string() + " > /dev/null 2>&1").c_str()), 0);
  }
  // Nothing of the match reached either player's store.
  for (const fs::path& d : {host, guest}) {
    EXPECT_NE(std::system((bin + " --data-dir " + d.string() + " --get fame > /dev/null 2>&1").c_str()), 0);
  }
}

// A headless run exits with the code of its ending, one line on stderr saying which: a host
// alone past its --wait, a host whose port is taken.
TEST(OnlineMatchTest, AHeadlessRunExitsWithTheCodeOfItsEnding) {
  test::TempDir dir("pa-online-exit");
  const std::string store = " --data-dir " + dir.path.string();
  const std::uint16_t taken = test::freePort();
  std::string error;
  auto holder = net::NetLink::listen(taken, error);
  ASSERT_TRUE(holder) << error;
  const struct {
    std::string args;
    int code;
    std::string says;
  } cases[] = {
      {"--host " + std::to_string(test::freePort()) + " --wait 0.5", 18, "online: no guest came in 0.5 s"},
      {"--host " + std::to_string(taken), 14, "online: CANNOT HOST: PORT " + std::to_string(taken)},
  };
  for (const auto& c : cases) {
    const test::GameRun r = test::runGame("--headless --autoplay " + c.args + store);
    EXPECT_EQ(r.code, c.code) << c.args << ": " << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
  }
}

}  // namespace
}  // namespace pa
