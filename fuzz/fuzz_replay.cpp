// The replay reader on any text: it refuses with one line or answers with what it read, and
// what it read is in order (ticks never go back, hash seconds rise), every input change names
// its input (a block or unblock line names none) and axis values lie in -1..1.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/session/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  // Any short name stands for an input name: the reader's own checks are what is fuzzed.
  const auto r = pa::replay::parseReplay(
      text, "0.9.0", [](std::string_view n) { return n.size() < 40; }, error);
  if (!r) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  std::int64_t tick = 0;
  for (const auto& c : r->changes) {
    const bool blocking = c.kind == pa::replay::Change::Kind::Block || c.kind == pa::replay::Change::Kind::Unblock;
    if (c.tick < tick || c.tick < 1 || (c.name.empty() && !blocking)) std::abort();
    if (!(c.value >= -1.0f && c.value <= 1.0f)) std::abort();
    tick = c.tick;
  }
  std::int64_t second = 0;
  for (const auto& h : r->hashes) {
    if (h.second <= second) std::abort();
    second = h.second;
  }
  if (r->lastTick < 0 || (r->endTick && *r->endTick != r->lastTick)) std::abort();
  return 0;
}
