/*
 * Turns each match message into bytes and back. encode writes a type byte and lets the put
 * overload of the held alternative append its fields; decode uses that byte to pick the
 * alternative and hands the remaining bytes to its get overload. Nothing in the bytes names a
 * field, so each put and its get must handle the same fields in the same order. A get that fails,
 * or that leaves bytes over, makes the whole message nullopt, so a caller never sees a half-read
 * one.
 */
#include "platform/session/NetMessage.h"

namespace pa::netmsg {

namespace {

// Wire order: the variant's index as the first byte, then the fields little-endian.
class Writer {
 public:
  void u8(std::uint8_t v) { out.push_back(v); }
  void u16(std::uint16_t v) { uint(v, 2); }
  void u32(std::uint32_t v) { uint(v, 4); }
  void u64(std::uint64_t v) { uint(v, 8); }
  void text(const std::string& s) {
    u16(static_cast<std::uint16_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
  }
  std::vector<std::uint8_t> out;

 private:
  void uint(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
};

// A cursor over bytes it does not own, which must outlive it. A failed read may already have moved
// the cursor (text reads its length first), so callers stop at the first false.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> b) : bytes_(b) {}
  bool u8(std::uint8_t& v) {
    std::uint64_t x = 0;
    if (!uint(x, 1)) return false;
    v = static_cast<std::uint8_t>(x);
    return true;
  }
  bool u16(std::uint16_t& v) {
    std::uint64_t x = 0;
    if (!uint(x, 2)) return false;
    v = static_cast<std::uint16_t>(x);
    return true;
  }
  bool u32(std::uint32_t& v) {
    std::uint64_t x = 0;
    if (!uint(x, 4)) return false;
    v = static_cast<std::uint32_t>(x);
    return true;
  }
  bool u64(std::uint64_t& v) { return uint(v, 8); }
  bool text(std::string& s, std::size_t max) {
    std::uint16_t n = 0;
    // The claimed length is held against the cap and the bytes left before anything is copied: a
    // claim of 60000 with 10 bytes left fails here.
    if (!u16(n) || n > max || bytes_.size() - at_ < n) return false;
    s.assign(reinterpret_cast<const char*>(bytes_.data() + at_), n);
    at_ += n;
    return plainText(s, max);
  }
  bool done() const { return at_ == bytes_.size(); }

 private:
  bool uint(std::uint64_t& v, int n) {
    // at_ never passes the size, so this subtraction cannot wrap below zero.
    if (bytes_.size() - at_ < static_cast<std::size_t>(n)) return false;
    v = 0;
    // Lowest byte first: 2c 01 gives 0x2c + (1 << 8) = 300. Each byte is widened before the shift,
    // since a u64 shifts by up to 56 bits.
    for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(bytes_[at_ + static_cast<std::size_t>(i)]) << (8 * i);
    at_ += static_cast<std::size_t>(n);
    return true;
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

void put(Writer& w, const Hello& m) {
  w.u32(m.protocol);
  w.text(m.gameVersion);
  w.u64(m.dataHash);
  // The protocol number decides where a Hello ends; get must stop at the same two points or done()
  // fails.
  if (m.protocol == kProtocolNoParts) return;
  w.u8(static_cast<std::uint8_t>(m.dataParts.size()));
  for (std::uint64_t h : m.dataParts) w.u64(h);
  if (m.protocol == kProtocolNoNetcode) return;
  w.u8(static_cast<std::uint8_t>(m.netcode));
}
void put(Writer& w, const Refuse& m) {
  w.text(m.reason);
}
void put(Writer& w, const Setup& m) {
  w.u8(static_cast<std::uint8_t>(m.fields.size()));
  for (const auto& [k, v] : m.fields) {
    w.text(k);
    w.text(v);
  }
}
void put(Writer& w, const Ready& m) {
  w.u8(m.ready ? 1 : 0);
}
void put(Writer& w, const Start& m) {
  w.text(m.header);
}
void put(Writer& w, const Inputs& m) {
  w.u32(m.first);
  w.u32(m.ack);
  w.u8(static_cast<std::uint8_t>(m.frames.size()));
  for (std::uint16_t f : m.frames) w.u16(f);
  w.u8(static_cast<std::uint8_t>(m.lead));
}
void put(Writer& w, const Hash& m) {
  w.u32(m.second);
  w.u64(m.value);
}
void put(Writer& w, const Delay& m) {
  w.u32(m.at);
  w.u8(m.ticks);
}
void put(Writer&, const Leave&) {}
void put(Writer&, const Alive&) {}
void put(Writer& w, const Done& m) {
  w.u32(m.tick);
}

bool get(Reader& r, Hello& m) {
  if (!r.u32(m.protocol) || !r.text(m.gameVersion, kMaxText) || !r.u64(m.dataHash)) return false;
  // The protocols before this one ended sooner: such a peer is refused by its version, not lost.
  if (m.protocol == kProtocolNoParts) return true;
  std::uint8_t n = 0;
  if (!r.u8(n) || n > kMaxDataParts) return false;
  m.dataParts.resize(n);
  for (std::uint64_t& h : m.dataParts) {
    if (!r.u64(h)) return false;
  }
  // The netcode keeps its default here, which onHello never compares: it refuses on the protocol
  // first.
  if (m.protocol == kProtocolNoNetcode) return true;
  std::uint8_t netcode = 0;
  // Checked before the cast, so no value outside the enum gets in: 0 and 1 pass, 2 fails.
  if (!r.u8(netcode) || netcode > static_cast<std::uint8_t>(Netcode::Rollback)) return false;
  m.netcode = static_cast<Netcode>(netcode);
  return true;
}
bool get(Reader& r, Refuse& m) {
  return r.text(m.reason, kMaxText);
}
bool get(Reader& r, Setup& m) {
  std::uint8_t n = 0;
  if (!r.u8(n) || n > kMaxFields) return false;
  m.fields.resize(n);
  for (auto& [k, v] : m.fields) {
    // A key has 1 to 32 bytes, while a value may be empty. Repeated keys are not refused and keep
    // their order.
    if (!r.text(k, 32) || k.empty() || !r.text(v, kMaxText)) return false;
  }
  return true;
}
bool get(Reader& r, Ready& m) {
  std::uint8_t v = 0;
  if (!r.u8(v) || v > 1) return false;
  m.ready = v == 1;
  return true;
}
bool get(Reader& r, Start& m) {
  // The header is lines of text: printable but for its line ends.
  std::uint16_t len = 0;
  if (!r.u16(len) || len > kMaxHeaderBytes) return false;
  m.header.clear();
  for (std::uint16_t i = 0; i < len; ++i) {
    std::uint8_t c = 0;
    if (!r.u8(c) || (c != '\n' && (c < 0x20 || c > 0x7e))) return false;
    m.header.push_back(static_cast<char>(c));
  }
  return true;
}
bool get(Reader& r, Inputs& m) {
  std::uint8_t n = 0;
  // An empty packet is refused, which fits sendInputs: it sends nothing when there are no frames.
  // The cap also bounds the resize below.
  if (!r.u32(m.first) || !r.u32(m.ack) || !r.u8(n) || n == 0 || n > kMaxFrames) return false;
  m.frames.resize(n);
  for (auto& f : m.frames) {
    if (!r.u16(f)) return false;
  }
  std::uint8_t lead = 0;
  if (!r.u8(lead)) return false;
  // The sign travels in the byte itself: a lead of -3 is written as 253 and turns back into -3
  // here.
  m.lead = static_cast<std::int8_t>(lead);
  return true;
}
bool get(Reader& r, Hash& m) {
  return r.u32(m.second) && r.u64(m.value);
}
bool get(Reader& r, Delay& m) {
  return r.u32(m.at) && r.u8(m.ticks);
}
bool get(Reader&, Leave&) {
  return true;
}
bool get(Reader&, Alive&) {
  return true;
}
bool get(Reader& r, Done& m) {
  return r.u32(m.tick);
}

template <std::size_t I>
std::optional<Message> decodeAs(std::size_t index, Reader& r) {
  if constexpr (I < std::variant_size_v<Message>) {
    // The index is known only at run time, the type only at compile time, so the recursion walks
    // the alternatives: index 5 passes I = 0 to 4 and stops at Inputs. One past the last
    // alternative ends in nullopt.
    if (index != I) return decodeAs<I + 1>(index, r);
    std::variant_alternative_t<I, Message> m;
    if (!get(r, m) || !r.done()) return std::nullopt;
    return Message(std::move(m));
  } else {
    return std::nullopt;
  }
}

}  // namespace

bool plainText(const std::string& s, std::size_t max) {
  if (s.size() > max) return false;
  // Unsigned, so bytes from 0x80 up count as 128 to 255 and fail the upper bound.
  for (unsigned char c : s) {
    if (c < 0x20 || c > 0x7e) return false;
  }
  return true;
}

std::vector<std::uint8_t> encode(const Message& m) {
  Writer w;
  // One more than the index, so 0 is never a type: Hello goes as 1, Done as 11. Reordering the
  // variant's alternatives would change these numbers on the wire.
  w.u8(static_cast<std::uint8_t>(m.index() + 1));
  std::visit([&](const auto& x) { put(w, x); }, m);
  return std::move(w.out);
}

std::optional<Message> decode(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes[0] == 0) return std::nullopt;
  Reader r(bytes.subspan(1));
  return decodeAs<0>(static_cast<std::size_t>(bytes[0] - 1), r);
}

}  // namespace pa::netmsg
