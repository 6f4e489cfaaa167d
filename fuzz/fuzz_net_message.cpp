// The online match's packet decoder on any bytes: a message it accepts encodes back to exactly
// those bytes (one spelling per message, nothing ignored), its texts are printable and its
// counts within their caps. Inputs it accepts then go into a lockstep, which keeps only frames
// with bits an input has, plays on when both sides are known and never sends more than a
// packet holds.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

#include "platform/session/Lockstep.h"
#include "platform/session/NetMessage.h"

namespace {

constexpr std::uint16_t kValidBits = 0x03ff;  // ten input names, as a match has

void check(const pa::netmsg::Message& m) {
  using namespace pa::netmsg;
  if (const auto* h = std::get_if<Hello>(&m); h && !plainText(h->gameVersion, kMaxText)) std::abort();
  if (const auto* s = std::get_if<Setup>(&m)) {
    if (s->fields.size() > kMaxFields) std::abort();
    for (const auto& [k, v] : s->fields) {
      if (k.empty() || !plainText(k, kMaxText) || !plainText(v, kMaxText)) std::abort();
    }
  }
  if (const auto* st = std::get_if<Start>(&m); st && st->header.size() > kMaxHeaderBytes) std::abort();
  if (const auto* in = std::get_if<Inputs>(&m); in && (in->frames.empty() || in->frames.size() > kMaxFrames)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto m = pa::netmsg::decode(bytes);
  if (!m) return 0;
  check(*m);
  const auto again = pa::netmsg::encode(*m);
  if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();

  const auto* in = std::get_if<pa::netmsg::Inputs>(&*m);
  if (!in) return 0;
  // A side a few ticks into its match takes the packet, then plays what it can.
  pa::Lockstep ls(1, 2 + static_cast<int>(in->first % 7), kValidBits);
  for (int t = 0; t < 4; ++t) {
    ls.capture(static_cast<std::uint16_t>(t));
    pa::netmsg::Inputs own;
    own.first = static_cast<std::uint32_t>(ls.next());
    own.frames = {0};
    ls.take(own);
    if (ls.ready()) ls.advance();
  }
  const bool taken = ls.take(*in);
  for (int t = 0; t < 100 && ls.ready(); ++t) {
    if ((ls.frame(0) | ls.frame(1)) & ~kValidBits) std::abort();
    ls.advance();
    ls.capture(0);
  }
  if (!taken && ls.conflicts() != 0) std::abort();
  const pa::netmsg::Inputs out = ls.outgoing();
  if (out.frames.size() > pa::netmsg::kMaxFrames) std::abort();
  return 0;
}
