/*
 * Sends web and file addresses through one engine, first without a launcher and then with one that
 * records its arguments instead of starting a program. The event count carries over between the
 * steps, so their order matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Browser.h"
#include "platform/core/Engine.h"

namespace pa::test {
namespace {

TEST(OpenUrlTest, AnAcceptedAddressIsToldToTheEventLogAndReachesABrowserOnlyWhereOneIsEnabled) {
  Engine engine;
  engine.log().setEcho(false);
  engine.events().setRecord(true);
  // True here means the address was accepted, as no browser has been enabled yet.
  EXPECT_TRUE(openURL(engine, "https://example.org/games"));
  ASSERT_EQ(engine.events().lines().size(), 1u);
  EXPECT_NE(engine.events().lines()[0].find(R"("event":"open_url","url":"https://example.org/games")"),
            std::string::npos);

  // A refused address: a line in the log, no event, no browser.
  std::vector<std::vector<std::string>> launched;
  enableBrowser(engine, [&](const std::vector<std::string>& argv, std::string&) {
    launched.push_back(argv);
    return true;
  });
  EXPECT_FALSE(openURL(engine, "file:///etc/passwd"));
  // Still the one event from the first call.
  EXPECT_EQ(engine.events().lines().size(), 1u);
  EXPECT_TRUE(engine.log().contains("file:///etc/passwd"));
  EXPECT_TRUE(launched.empty());

  EXPECT_TRUE(openURL(engine, "https://example.org/games"));
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "https://example.org/games"}));
}

}  // namespace
}  // namespace pa::test
