/*
 * Feeds readTeamFile with XML built in memory, with the eight files in assets/Teams and with
 * randomly damaged text, then checks the TeamFile it fills. Two rules run through the cases.
 * First-kit colours are read over what the struct already held, so an entry the file does not give
 * stays as it was; the second kit and the rating start afresh with each read. That is why the
 * tests put known values into the struct before the read they judge.
 */
#include <gtest/gtest.h>

#include <string>

#include "frontend/TeamFile.h"
#include "platform/core/Random.h"

namespace pa::test {
namespace {

// One player is the least a usable file needs. Without the players element the read fails; with an
// empty one it succeeds, but usable() is false.
constexpr const char* kPlayers = "<players><player number=\"1\"/></players>";

// Passing false for the declaration makes the team element the very first node, which the reader
// must accept as the root too.
std::string team(const std::string& colours, const char* players = kPlayers, bool declaration = true) {
  return std::string(declaration ? "<?xml version=\"1.0\"?>" : "") + "<team><colors>" + colours + "</colors>" +
         players + "</team>";
}

// Channels are passed as text, not numbers, so that a case can also write values such as "12px" or
// "1e999".
std::string colour(const char* r, const char* g, const char* b) {
  return std::string("<color red=\"") + r + "\" green=\"" + g + "\" blue=\"" + b + "\"/>";
}

// Alpha is 0 here, while a colour read from a file gets alpha 1. No colour read can therefore
// equal kBefore, and comparing with it also tells whether an entry should count as given.
const vec4 kBefore{0.5f, 0.25f, 0.75f, 0.0f};

TEST(TeamFile, GoodAndDamagedFilesReadOverThePreviousColours) {
  struct Case {
    const char* what;
    std::string xml;
    // ok is the return value of readTeamFile and usable is what the struct says afterwards; they
    // differ when the players element is empty.
    bool ok;
    bool usable;
    // Expected first two entries; kBefore where the file leaves the entry alone.
    vec4 first, second;
  };
  const std::string many = [] {
    std::string s;
    for (int i = 0; i < 12; ++i) s += colour("255", "0", "0");
    return s;
  }();
  // Channels run from 0 to 255 and are divided by 255 after clamping: 51 gives 0.2, 127.5 gives
  // 0.5, 300 gives 1 and -4 gives 0. A damaged colour still uses up its place, so the good blue
  // after it lands in entry 1, not entry 0. Where the players element is missing, even the good
  // colour before it must not be stored.
  const Case cases[] = {
      {"two colours",
       team(colour("255", "0", "0") + colour("0", "51", "255")),
       true,
       true,
       {1, 0, 0, 1},
       {0, 0.2f, 1, 1}},
      {"no declaration: the root is still read",
       team(colour("0", "255", "0"), kPlayers, false),
       true,
       true,
       {0, 1, 0, 1},
       kBefore},
      {"out of range is clamped", team(colour("300", "-4", "127.5")), true, true, {1, 0, 0.5f, 1}, kBefore},
      {"a missing channel keeps the colour",
       team("<color red=\"9\" green=\"9\"/>" + colour("0", "0", "255")),
       true,
       true,
       kBefore,
       {0, 0, 1, 1}},
      {"a channel that is not a number keeps the colour", team(colour("red", "0", "0") + colour("1e999", "0", "0")),
       true, true, kBefore, kBefore},
      {"a number with trailing text is not a number", team(colour("12px", "0", "0")), true, true, kBefore, kBefore},
      {"more colours than the table: extras ignored", team(many), true, true, {1, 0, 0, 1}, {1, 0, 0, 1}},
      {"no players element", team(colour("255", "0", "0"), ""), false, false, kBefore, kBefore},
      {"players without a player: colours read, not usable",
       team(colour("255", "0", "0"), "<players/>"),
       true,
       false,
       {1, 0, 0, 1},
       kBefore},
      {"no colors element", std::string("<team>") + kPlayers + "</team>", false, false, kBefore, kBefore},
      {"not XML", "<team><colors>", false, false, kBefore, kBefore},
      {"empty", "", false, false, kBefore, kBefore},
      {"only a declaration", "<?xml version=\"1.0\"?>", false, false, kBefore, kBefore},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TeamFile f;
    f.colours.fill(kBefore);
    std::string error;
    EXPECT_EQ(readTeamFile(c.xml, f, error), c.ok);
    // The error text is filled exactly when the read fails, so callers may rely on either sign.
    EXPECT_EQ(c.ok, error.empty()) << error;
    EXPECT_EQ(f.usable(), c.usable);
    for (int i = 0; i < 2; ++i) {
      const vec4 want = i == 0 ? c.first : c.second;
      const vec4 got = f.colours[static_cast<std::size_t>(i)];
      EXPECT_NEAR(glm::length(got - want), 0.0f, 1e-4f) << "entry " << i;
      EXPECT_EQ(f.given[static_cast<std::size_t>(i)], want != kBefore) << "entry " << i;
    }
    // Only the case with twelve colours reaches these entries; in the others they must still hold
    // kBefore.
    for (std::size_t i = 2; i < f.colours.size(); ++i) {
      if (!f.given[i]) {
        EXPECT_EQ(f.colours[i], kBefore);
      }
    }
  }
}

TEST(TeamFile, TheSecondKitIsOptionalBoundedAndReadFreshFromEachFile) {
  // Colours read lie in 0..1, so -1 cannot be mistaken for one.
  const vec4 none(-1.0f);  // the entry is not given by the second kit
  struct Case {
    const char* what;
    std::string xml;
    bool hasSecond;
    vec4 first, second;  // the second kit's first two entries
  };
  // The same first kit goes into each case, so the check on colours[0] shows that no second kit,
  // however damaged, spills into it.
  const std::string first = colour("20", "40", "120");
  const std::string many = [] {
    std::string s;
    for (int i = 0; i < 12; ++i) s += colour("0", "255", "0");
    return s;
  }();
  const auto withSecond = [&](const std::string& second) {
    return "<?xml version=\"1.0\"?><team><colors>" + first + "</colors><colors2>" + second + "</colors2>" + kPlayers +
           "</team>";
  };
  const Case cases[] = {
      {"a file from before the second kit", team(first), false, none, none},
      {"two colours",
       withSecond(colour("255", "255", "255") + colour("0", "0", "255")),
       true,
       {1, 1, 1, 1},
       {0, 0, 1, 1}},
      {"a damaged colour is not given",
       withSecond(colour("x", "0", "0") + colour("255", "0", "0")),
       true,
       none,
       {1, 0, 0, 1}},
      {"out of range is clamped", withSecond(colour("-5", "999", "0")), true, {0, 1, 0, 1}, none},
      {"more colours than the table: extras ignored", withSecond(many), true, {0, 1, 0, 1}, {0, 1, 0, 1}},
      {"an empty second kit is none", withSecond(""), false, none, none},
      {"only damaged colours is none", withSecond("<color red=\"1\"/>"), false, none, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TeamFile f;
    std::string error;
    // Read over a file with a full second kit: nothing of it may linger.
    ASSERT_TRUE(readTeamFile(withSecond(colour("9", "9", "9") + colour("9", "9", "9")), f, error));
    ASSERT_TRUE(readTeamFile(c.xml, f, error)) << error;
    EXPECT_TRUE(f.usable());
    EXPECT_NEAR(glm::length(f.colours[0] - vec4(20, 40, 120, 255) / 255.0f), 0.0f, 1e-4f);
    // A single good colour is enough for a second kit: a damaged entry followed by a good one
    // counts, while an empty list or damaged entries alone do not.
    EXPECT_EQ(f.hasSecond, c.hasSecond);
    for (int i = 0; i < 2; ++i) {
      const auto k = static_cast<std::size_t>(i);
      const vec4 want = i == 0 ? c.first : c.second;
      EXPECT_EQ(f.secondGiven[k], want != none) << "entry " << i;
      // The value is compared only for a given entry; what second holds elsewhere is not part of
      // the contract.
      if (f.secondGiven[k]) {
        EXPECT_NEAR(glm::length(f.second[k] - want), 0.0f, 1e-4f) << "entry " << i;
      }
    }
    // Past the first two entries only the twelve-colour case gives anything, so comparing the XML
    // yields the expected flag.
    for (std::size_t k = 2; k < kTeamColours; ++k) EXPECT_EQ(f.secondGiven[k], c.xml == withSecond(many)) << k;
  }
  // A file that does not parse leaves no second kit behind either.
  TeamFile f;
  std::string error;
  ASSERT_TRUE(readTeamFile(withSecond(colour("9", "9", "9")), f, error));
  EXPECT_FALSE(readTeamFile("<team><colors>", f, error));
  EXPECT_FALSE(f.hasSecond);
}

TEST(TeamFile, ARatingIsOptionalBoundedAndReadFreshFromEachFile) {
  const std::string first = colour("20", "40", "120");
  const auto rated = [&](const std::string& rating) {
    return "<?xml version=\"1.0\"?><team><colors>" + first + "</colors>" + rating + kPlayers + "</team>";
  };
  struct Case {
    const char* what;
    std::string xml;
    TeamRating rating;
  };
  // Expected values are in the order pace, shot, keeper. Whole numbers are clamped to -3..3: 9
  // becomes 3, -40 becomes -3, and a number too large for an int still ends at 3 instead of
  // wrapping. "1.5" reads as 0, not as 1, and an attribute left out is 0 as well.
  const Case cases[] = {
      {"a file from before ratings", team(first), {}},
      {"all three", rated("<rating pace=\"2\" shot=\"-1\" keeper=\"3\"/>"), {2, -1, 3}},
      {"out of range is clamped", rated("<rating pace=\"9\" shot=\"-40\" keeper=\"99999999999999\"/>"), {3, -3, 3}},
      {"missing or not whole numbers read as 0", rated("<rating pace=\"1.5\" keeper=\"x\" shot=\"\"/>"), {0, 0, 0}},
      {"one given", rated("<rating keeper=\"-2\"/>"), {0, 0, -2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TeamFile f;
    std::string error;
    // Read over a rated file: nothing of its rating may linger.
    ASSERT_TRUE(readTeamFile(rated("<rating pace=\"1\" shot=\"1\" keeper=\"1\"/>"), f, error));
    ASSERT_TRUE(readTeamFile(c.xml, f, error)) << error;
    EXPECT_TRUE(f.usable());
    EXPECT_EQ(f.rating, c.rating);
  }
}

TEST(TeamFile, TheShippedTeamsAreUsableWithOneColourPerFigureMaterial) {
  for (const char* name : {"France", "England", "Spain", "Brazil", "Argentina", "Italy", "EEUU", "Germany"}) {
    SCOPED_TRACE(name);
    // Opened straight from the source tree, so the check covers the files as they are kept there,
    // without the resource lookup.
    FILE* f = std::fopen((std::string(PA_SOURCE_DIR) + "/assets/Teams/" + name + ".xml").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string text;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
    TeamFile t;
    std::string error;
    ASSERT_TRUE(readTeamFile(text, t, error)) << error;
    EXPECT_TRUE(t.usable());
    // kit, skin, shorts, socks, boots
    for (int i = 0; i < kTeamColours; ++i) {
      // Both kits must give exactly the first five entries; a sixth colour fails the test just as
      // a missing one does.
      EXPECT_EQ(t.given[static_cast<std::size_t>(i)], i < 5) << i;
      EXPECT_EQ(t.secondGiven[static_cast<std::size_t>(i)], i < 5) << "second kit " << i;
    }
  }
}

// Damaged files, cut, spliced and sprinkled with bytes, never read out of range, never leave
// a colour outside 0..1 and never crash.
TEST(TeamFile, FuzzedFilesStayInRange) {
  // The starting text is a valid file with both kits, so a few edits leave much of it readable and
  // reach past the first syntax check.
  const std::string seed = "<team><colors>" + colour("10", "20", "30") + colour("40", "50", "60") +
                           "</colors><colors2>" + colour("70", "80", "90") + colour("100", "110", "120") +
                           "</colors2>" + kPlayers + "</team>";
  // The alphabet contains a zero byte, so its length has to come from sizeof; strlen would stop in
  // the middle.
  const char alphabet[] = "<>/=\" \x00\xff&;!?-abcdefgrnlu0123456789.e+";
  // The fixed seed repeats the same inputs on each run, and a failing assertion prints the text
  // that caused it.
  Random rng(7);
  for (int round = 0; round < 3000; ++round) {
    std::string s = seed;
    const int edits = static_cast<int>(rng.range(1, 8));
    for (int e = 0; e < edits; ++e) {
      const auto at = static_cast<std::size_t>(rng.range(0, static_cast<int>(s.size())));
      switch (rng.range(0, 4)) {
        case 0:
          s.erase(at, static_cast<std::size_t>(rng.range(1, 12)));
          break;
        case 1:
          s.insert(at, 1, alphabet[rng.range(0, static_cast<int>(sizeof alphabet) - 1)]);
          break;
        case 2:
          // Copying text from halfway before the insertion point repeats or nests tags. at / 2
          // cannot exceed the length, so substr does not throw.
          s.insert(at, s.substr(at / 2, static_cast<std::size_t>(rng.range(1, 40))));
          break;
        default:
          // erase and insert accept a position equal to the length, but there is no character to
          // overwrite there, nor in a text that has been erased completely.
          if (at < s.size()) s[at] = alphabet[rng.range(0, static_cast<int>(sizeof alphabet) - 1)];
      }
    }
    TeamFile t;
    std::string error;
    // The result is ignored because a damaged text may still parse; the colours must be in range
    // either way.
    readTeamFile(s, t, error);
    for (const auto* kit : {&t.colours, &t.second}) {
      for (const vec4& c : *kit) {
        // Written as a positive range test so that NaN, which fails both comparisons, is caught
        // too.
        for (int k = 0; k < 4; ++k) ASSERT_TRUE(c[k] >= 0.0f && c[k] <= 1.0f) << s;
      }
    }
  }
  // Deep nesting is cut off, not followed down the stack.
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  TeamFile t;
  std::string error;
  EXPECT_FALSE(readTeamFile(deep, t, error));
  std::string closed = "<team><colors>" + colour("1", "2", "3") + "</colors><players>";
  // Nesting by itself is no error: 5000 closed levels inside players are accepted. Only the
  // outermost one counts as a player, hence 1 and not 5000.
  for (int i = 0; i < 5000; ++i) closed += "<p>";
  for (int i = 0; i < 5000; ++i) closed += "</p>";
  closed += "</players></team>";
  EXPECT_TRUE(readTeamFile(closed, t, error));
  EXPECT_EQ(t.players, 1);
}

}  // namespace
}  // namespace pa::test
