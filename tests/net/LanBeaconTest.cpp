// The LAN beacon on loopback: hosts are heard with their fields, another version and bent
// datagrams are not, a quiet host is forgotten; and the reader of a beacon's datagram takes
// only the one shape.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "FreePort.h"
#include "platform/net/LanBeacon.h"

namespace pa::net {
namespace {

std::optional<LanBeacon::Announcement> read(const std::string& text) {
  return LanBeacon::decode(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST(LanBeacon, ReadsOnlyTheBeaconsShape) {
  const LanBeacon::Announcement a{"0.9.0", 47110, {{"team", "Italy"}, {"stadium", "2"}}};
  const auto bytes = LanBeacon::encode(a);
  const auto back = LanBeacon::decode(bytes.data(), bytes.size());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->version, "0.9.0");
  EXPECT_EQ(back->port, 47110);
  EXPECT_EQ(back->fields, a.fields);
  const std::string head = "PITCHARCADE-LAN 1\nversion=0.9.0\n";
  // The datagram as it travels between versions of the game: this exact text.
  const auto literal = read(head + "port=47110\nplace=Green Park\n");
  ASSERT_TRUE(literal);
  EXPECT_EQ(literal->fields, (LanBeacon::Fields{{"place", "Green Park"}}));
  for (const std::string& bad :
       {std::string("PITCHARCADE-LAN 2\nversion=0.9.0\nport=1\n"), head + "port=0\n", head + "port=65536\n",
        head + "port=12a\n", head + "port=1", head + "port=1\nport=2\n", head + "team=Italy\n", head + "port=1\nteam\n",
        head + "port=1\nteam=" + std::string(33, 'a') + "\n", head + "port=1\nteam=It\x01y\n", head + "port=1\n=x\n",
        std::string("PITCHARCADE-LAN 1\nport=1\n"), head + "port=1\n" + std::string(600, 'x') + "\n",
        head + "port=0809\n", std::string("PITCHARCADE-LAN 1\nport=1\nversion=0.9.0\n")}) {
    EXPECT_FALSE(read(bad)) << bad;
  }
  std::string many = head + "port=1\n";
  for (int i = 0; i < 9; ++i) many += "k" + std::to_string(i) + "=v\n";
  EXPECT_FALSE(read(many));
}

TEST(LanBeacon, HearsHostsOfItsVersionAndForgetsTheQuiet) {
  const std::uint16_t port = test::freePort();
  auto ear = LanBeacon::listener("0.9.0", port);
  ASSERT_TRUE(ear);
  auto italy = LanBeacon::announcer({"0.9.0", 47110, {{"team", "Italy"}}}, port, {"127.0.0.1"});
  auto brazil = LanBeacon::announcer({"0.9.0", 47200, {{"team", "Brazil"}}}, port, {"127.0.0.1"});
  auto old = LanBeacon::announcer({"0.8.0", 47300, {{"team", "Spain"}}}, port, {"127.0.0.1"});
  ASSERT_TRUE(italy && brazil && old);
  for (auto* b : {italy.get(), brazil.get(), old.get()}) b->poll(100.0);
  // A second poll within the second sends nothing more.
  italy->poll(100.5);
  const int raw = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(port);
  sendto(raw, "garbage", 7, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  close(raw);
  usleep(50000);
  ear->poll(100.0);
  const auto hosts = ear->hosts();
  ASSERT_EQ(hosts.size(), 2u);
  EXPECT_EQ(hosts[0].address, "127.0.0.1");
  EXPECT_EQ(hosts[0].said.port, 47110);
  EXPECT_EQ(hosts[0].said.fields[0].second, "Italy");
  EXPECT_EQ(hosts[1].said.port, 47200);
  EXPECT_EQ(ear->refused(), 2u);
  // Italy speaks again a second later, Brazil has gone quiet.
  italy->poll(101.0);
  usleep(50000);
  ear->poll(100.0 + LanBeacon::kForgetAfter - 0.1);
  EXPECT_EQ(ear->hosts().size(), 2u);
  ear->poll(100.0 + LanBeacon::kForgetAfter + 0.1);
  ASSERT_EQ(ear->hosts().size(), 1u);
  EXPECT_EQ(ear->hosts()[0].said.port, 47110);
}

}  // namespace
}  // namespace pa::net
