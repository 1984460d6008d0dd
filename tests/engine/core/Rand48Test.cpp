#include "engine/core/Rand48.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The C library's generator is the reference: same seed, same numbers, both kinds of draw mixed,
// so a difference in seeding, stepping or either output conversion shows.
TEST(Rand48, MatchesTheCLibraryForManySeeds) {
    const long seeds[] = {0, 1, 42, 1700000000, -1, -123456789, 0x7FFFFFFFL, 0x123456789ABCL};
    for (long seed : seeds) {
        SCOPED_TRACE(seed);
        engine::Rand48 ours;
        ours.seed(seed);
        ::srand48(seed);
        for (int i = 0; i < 200; ++i) {
            if (i % 3 == 2) {
                ASSERT_EQ(ours.nextDouble(), ::drand48()) << "draw " << i;
            } else {
                ASSERT_EQ(ours.next(), ::lrand48()) << "draw " << i;
            }
        }
    }
}

TEST(Rand48, ReseedingRestartsTheSequenceAndObjectsAreIndependent) {
    engine::Rand48 a(7);
    engine::Rand48 b(7);
    const long first = a.next();
    a.next();
    EXPECT_EQ(b.next(), first);  // b is not moved by a's draws
    a.seed(7);
    EXPECT_EQ(a.next(), first);
}

TEST(Rand48, DoublesStayInTheUnitInterval) {
    engine::Rand48 r(99);
    for (int i = 0; i < 10000; ++i) {
        const double d = r.nextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
}

}  // namespace
