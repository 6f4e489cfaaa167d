// The LAN beacon's reader on any datagram: what it accepts holds its caps and encodes back to
// exactly the bytes it came from (one spelling, nothing ignored).
#include <cstdint>
#include <cstdlib>

#include "platform/net/LanBeacon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using pa::net::LanBeacon;
  const auto a = LanBeacon::decode(data, size);
  if (!a) return 0;
  if (a->port == 0 || a->fields.size() > LanBeacon::kMaxFields || a->version.size() > LanBeacon::kMaxValue)
    std::abort();
  const auto back = LanBeacon::encode(*a);
  if (back.size() != size || !std::equal(back.begin(), back.end(), data)) std::abort();
  return 0;
}
