/*
 * Checks when reference-counted objects die, using a Probe that raises a counter in its
 * destructor. The tests hand objects to an AutoreleasePool, a Ptr or a RefArray, drop those
 * holders one after another and compare the counter or the reference count after a step. The last
 * test is apart from this and covers how Text reads integers.
 */
#include <gtest/gtest.h>

#include "engine/core/Ptr.h"
#include "engine/core/Ref.h"
#include "engine/core/Values.h"

namespace {

using engine::AutoreleasePool;
using engine::Ptr;
using engine::Ref;

// Counts destructions so that a test can see exactly when an object goes away.
class Probe : public Ref {
public:
    explicit Probe(int* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { ++*destroyed_; }

private:
    int* destroyed_;
};

TEST(Ref, AutoreleasedObjectLivesUntilThePoolDrains) {
    AutoreleasePool pool;
    int destroyed = 0;
    auto* probe = engine::autoreleased(new Probe(&destroyed));
    EXPECT_TRUE(pool.contains(probe));
    EXPECT_EQ(destroyed, 0);
    pool.drain();
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref, RetainedObjectSurvivesTheDrain) {
    AutoreleasePool pool;
    int destroyed = 0;
    // The Ptr takes a reference of its own beside the pool's. The drain gives back only the
    // pool's, which leaves a count of 1 until reset drops it.
    Ptr<Probe> keep = engine::autoreleased(new Probe(&destroyed));
    pool.drain();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(keep->referenceCount(), 1u);
    keep.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref, FailedInitDestroysAndReturnsNull) {
    AutoreleasePool pool;
    int destroyed = 0;
    // The second argument is the init step. When it returns false the object is destroyed at once
    // and never enters the pool, hence size 0 without a drain.
    Probe* made = engine::autoreleased(new Probe(&destroyed), [](Probe*) { return false; });
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(pool.size(), 0u);
}

TEST(Ref, NestedPoolsDrainInnermostFirst) {
    int destroyed = 0;  // before the pool: the pool's end still counts into it
    AutoreleasePool outer;
    engine::autoreleased(new Probe(&destroyed));
    {
        AutoreleasePool inner;
        EXPECT_EQ(AutoreleasePool::current(), &inner);
        engine::autoreleased(new Probe(&destroyed));
    }
    // Only the probe made under the inner pool is gone. The outer one dies when outer leaves
    // scope, after the checks.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(AutoreleasePool::current(), &outer);
}

TEST(Ptr, CopyMoveAndAdoptKeepCountsRight) {
    int destroyed = 0;
    // adopt takes over the reference that new gives, so the count stays 1 where a plain copy into
    // a Ptr would add one.
    Ptr<Probe> a = Ptr<Probe>::adopt(new Probe(&destroyed));
    EXPECT_EQ(a->referenceCount(), 1u);
    {
        Ptr<Probe> b = a;
        EXPECT_EQ(a->referenceCount(), 2u);
        // A move hands b's reference to c without touching the count: b is empty and the count is
        // still 2.
        Ptr<Probe> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(a->referenceCount(), 2u);
    }
    EXPECT_EQ(a->referenceCount(), 1u);
    const Ptr<Probe>& same = a;
    a = same;  // self-assignment must not release the last reference
    EXPECT_EQ(destroyed, 0);
    a = nullptr;
    EXPECT_EQ(destroyed, 1);
}

TEST(RefArray, HoldsTheVeryObjectsAndReleasesThem) {
    AutoreleasePool pool;
    Ptr<engine::RefArray> list = engine::RefArray::create();
    engine::Text* one = engine::Text::create("1");
    list->add(one);
    list->add(engine::Text::create("12"));
    // The drain drops the pool's references, so from here the list alone keeps both texts alive
    // and one is still a valid pointer.
    pool.drain();
    ASSERT_EQ(list->count(), 2u);
    EXPECT_EQ(list->at(0), one);
    EXPECT_EQ(list->atAs<engine::Text>(1)->intValue(), 12);
    list->removeAll();
    EXPECT_TRUE(list->empty());
}

TEST(Text, IntValueReadsLikeAtoi) {
    AutoreleasePool pool;
    // Leading spaces are skipped and reading stops at the first non-digit, so 5x gives 5, while
    // text with no leading number gives 0.
    const std::pair<const char*, int> cases[] = {{"42", 42}, {" 7", 7}, {"-3", -3},
                                                 {"5x", 5},  {"x5", 0}, {"", 0}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(engine::Text::create(text)->intValue(), expected) << text;
    }
}

}  // namespace
