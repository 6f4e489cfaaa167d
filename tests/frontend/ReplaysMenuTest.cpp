// What the REPLAYS screen reads from a replay's file name: the date, the sides and the score.
#include <gtest/gtest.h>

#include "frontend/ReplaysMenu.h"

namespace pa::test {
namespace {

TEST(ReplaysMenuTest, AFileNameTellsTheDateTheSidesAndTheScore) {
  struct Case {
    const char* file;
    const char* when;
    const char* sides;
    const char* score;
    bool kept;
  };
  const Case cases[] = {
      {"20260314-201502_France-Italy_2-1.replay", "14 Mar 2026 20:15", "France - Italy", "2-1", false},
      {"20261226-030142_Home-Visiting_0-0.keep.replay", "26 Dec 2026 03:01", "Home - Visiting", "0-0", true},
      {"20260101-000000_EEUU-Spain.replay", "1 Jan 2026 00:00", "EEUU - Spain", "", false},  // did not end
      {"20260101-000000_EEUU-Spain_10-2-3.replay", "1 Jan 2026 00:00", "EEUU - Spain", "10-2", false},
      // The same second's second match, ended and not.
      {"20260101-000000_EEUU-Spain-2_1-0.replay", "1 Jan 2026 00:00", "EEUU - Spain", "1-0", false},
      {"20260101-000000_EEUU-Spain-3.keep.replay", "1 Jan 2026 00:00", "EEUU - Spain", "", true},
      {"notadate_Home-Visiting_1-0.replay", "", "Home - Visiting", "1-0", false},
      {"20261399-250000_A-B_1-1.replay", "99 ? 2026 25:00", "A - B", "1-1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const ReplaysMenu::Entry e = ReplaysMenu::describe(std::string("/x/") + c.file, c.file);
    EXPECT_EQ(e.when, c.when);
    EXPECT_EQ(e.sides, c.sides);
    EXPECT_EQ(e.score, c.score);
    EXPECT_EQ(e.kept, c.kept);
  }
}

}  // namespace
}  // namespace pa::test
