#include "platform/sys/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using platform::sys::StandardRandom;

TEST(Random, StaysInItsRangeAndRepeatsWithTheSameSeed)
{
    StandardRandom a(42), b(42);
    std::vector<int> da, db;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int x = a.below(7);
        ASSERT_GE(x, 0);
        ASSERT_LT(x, 7);
        seen.insert(x);
        da.push_back(x);
        db.push_back(b.below(7));
    }
    EXPECT_EQ(da, db);
    EXPECT_EQ(seen.size(), 7u) << "every value comes up";
    EXPECT_EQ(a.below(0), 0);
    EXPECT_EQ(a.below(-3), 0);
    EXPECT_EQ(a.below(1), 0);
    StandardRandom clock;
    EXPECT_LT(clock.below(10), 10);
}
