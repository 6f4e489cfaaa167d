// One whole seeded match, bot against the computer, reduced to one number: the fold of the
// match state hashes it reports once a second (ball, every figure, score, clock). Replays and
// online matches stand on those hashes coming out the same on every build and every machine.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "TempDir.h"
#include "platform/session/StateHash.h"

namespace pa {
namespace {

// A change that alters how a match plays changes this value. Such a change updates it knowingly,
// with the value the failure prints, and its commit says why play changed; a change meant to
// leave play alone that moves it has broken something.
constexpr std::uint64_t kPinnedMatchHash = 0xaf48f26ded45da3dull;
constexpr const char* kMatch = "--headless --scene 2 --autoplay --events --seed 11";

struct Fold {
  std::uint64_t hash = 0;
  int seconds = 0;     // tick_hash lines folded
  bool ended = false;  // the match reached its result
};

// The run's per-second hashes, in order, folded into one.
Fold playAndFold(const std::string& environment) {
  const test::TempDir dir("pa-pinned");
  const std::string cmd = environment + " XDG_CONFIG_HOME=" + (dir.path / "config").string() + " " +
                          std::string(PA_BINARY) + " " + kMatch + " --data-dir " + (dir.path / "data").string() +
                          " 2>/dev/null";
  Fold f;
  StateHash h;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  while (p && std::fgets(buf, sizeof buf, p)) {
    const std::string line = buf;
    if (line.find(R"("event":"result")") != std::string::npos) f.ended = true;
    if (line.find(R"("event":"tick_hash")") == std::string::npos) continue;
    const std::string key = R"("hash":")";
    const auto at = line.find(key);
    if (at == std::string::npos) continue;
    h.add(std::string_view(line).substr(at + key.size(), 16));
    ++f.seconds;
  }
  if (p) pclose(p);
  f.hash = h.value();
  return f;
}

std::string hex(std::uint64_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%016llxull", static_cast<unsigned long long>(v));
  return buf;
}

// The same value on this processor and as an older one computes (glibc then picks other
// variants of sinf, expf and the rest): the build leaves no float choice to the CPU.
TEST(PinnedMatchTest, AWholeSeededMatchHashesToItsPinnedValueOnEitherProcessor) {
  const struct {
    const char* what;
    const char* environment;
  } cases[] = {
      {"this processor", ""},
      {"a processor without AVX2 or FMA", "GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Fold f = playAndFold(c.environment);
    ASSERT_TRUE(f.ended) << "the match did not reach its result";
    EXPECT_GT(f.seconds, 200);  // a whole match's worth of seconds
    EXPECT_EQ(hex(f.hash), hex(kPinnedMatchHash))
        << "pitcharcade " << kMatch << " now folds to " << hex(f.hash)
        << ". If the change is meant to alter play, set kPinnedMatchHash to that value and say in the commit why "
           "play changed; if not, the change has altered the simulation by mistake.";
  }
}

}  // namespace
}  // namespace pa
