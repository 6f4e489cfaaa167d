/*
 * Draws from two equally seeded generators in step: integers stay below their upper bound, floats
 * may reach it, and both sequences agree.
 */
#include <gtest/gtest.h>

#include "platform/core/Random.h"

namespace pa {
namespace {

TEST(RandomTest, RangesHonourTheirBoundsAndRepeatWithASeed) {
  Random a(42), b(42);
  bool sawLow = false;
  for (int i = 0; i < 20000; ++i) {
    const int n = a.range(0, 3);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 3);
    ASSERT_EQ(n, b.range(0, 3));
    const float f = a.range(-1.5f, 2.5f);
    ASSERT_GE(f, -1.5f);
    ASSERT_LE(f, 2.5f);
    ASSERT_EQ(f, b.range(-1.5f, 2.5f));
    sawLow = sawLow || n == 0;
  }
  EXPECT_TRUE(sawLow);
  // With equal bounds the range is empty, and the bound itself comes back.
  EXPECT_EQ(a.range(5, 5), 5);
  EXPECT_EQ(a.range(2.0f, 2.0f), 2.0f);
}

}  // namespace
}  // namespace pa
