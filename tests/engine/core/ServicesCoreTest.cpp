#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Notifications.h"
#include "engine/core/Random.h"
#include "engine/core/Values.h"
#include "engine/trace/Trace.h"

namespace {

using engine::NotificationCenter;
using engine::Ref;

TEST(Log, EachLineIsOneTraceEvent) {
    engine::Trace trace;
    trace.setRecording(true);
    engine::Log log(trace.logSink());
    log.line("jni:此方法不存在");
    log.line("icons count:0");
    ASSERT_EQ(trace.lines().size(), 2u);
    EXPECT_EQ(trace.lines()[0], R"({"t":0,"ev":"log","text":"jni:此方法不存在"})");
}

TEST(Notifications, OnlyObserversOfTheNameAreCalledWithTheObject) {
    NotificationCenter center;
    int a = 0;
    int b = 0;
    Ref* seen = nullptr;
    engine::AutoreleasePool pool;
    Ref* object = engine::Integer::create(5);
    center.addObserver(&a, "come_to_foreground", [&](Ref* o) {
        ++a;
        seen = o;
    });
    center.addObserver(&b, "other", [&](Ref*) { ++b; });
    center.post("come_to_foreground", object);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(seen, object);
}

TEST(Notifications, RemovalByNameAndByOwner) {
    NotificationCenter center;
    int calls = 0;
    const int owner = 0;
    center.addObserver(&owner, "x", [&](Ref*) { ++calls; });
    center.addObserver(&owner, "y", [&](Ref*) { ++calls; });
    center.removeObserver(&owner, "x");
    center.post("x");
    center.post("y");
    EXPECT_EQ(calls, 1);
    center.removeAllObservers(&owner);
    center.post("y");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center.observerCount(), 0u);
}

// An observer that tears down others (or itself) while being called: the removed ones are not
// called after their removal, one added during the post waits for the next post.
TEST(Notifications, ObserversMayChangeDuringAPost) {
    NotificationCenter center;
    std::vector<std::string> calls;
    const int first = 0;
    const int second = 0;
    const int third = 0;
    center.addObserver(&first, "n", [&](Ref*) {
        calls.push_back("first");
        center.removeAllObservers(&first);
        center.removeAllObservers(&second);
        center.addObserver(&third, "n", [&](Ref*) { calls.push_back("third"); });
    });
    center.addObserver(&second, "n", [&](Ref*) { calls.push_back("second"); });
    center.post("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    center.post("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
}

// Removing an observer destroys its callback and what the callback owned. An owner that drops its
// own observers in its destructor may so be destroyed in the middle of a removal, and must find the
// list whole: its observers go, the others stay.
TEST(Notifications, RemovalMayDestroyAnOwnerThatRemovesItsOwnObservers) {
    struct Watcher {
        explicit Watcher(NotificationCenter& center) : center_(center) {}
        ~Watcher() { center_.removeAllObservers(this); }
        NotificationCenter& center_;
    };
    const std::vector<std::function<void(NotificationCenter&, const void*)>> removals = {
        [](NotificationCenter& c, const void* holder) { c.removeObserver(holder, "n"); },
        [](NotificationCenter& c, const void* holder) { c.removeAllObservers(holder); },
    };
    for (const auto& remove : removals) {
        NotificationCenter center;
        int calls = 0;
        const int holder = 0;
        const int bystander = 0;
        {
            auto watcher = std::make_shared<Watcher>(center);
            // The holder's callback is the watcher's last owner; the watcher's own observers come
            // after it in the list.
            center.addObserver(&holder, "n", [watcher](Ref*) {});
            center.addObserver(watcher.get(), "n", [&](Ref*) { ++calls; });
            center.addObserver(watcher.get(), "m", [&](Ref*) { ++calls; });
        }
        center.addObserver(&bystander, "n", [&](Ref*) { calls += 10; });
        remove(center, &holder);
        EXPECT_EQ(center.observerCount(), 1u);
        center.post("n");
        center.post("m");
        EXPECT_EQ(calls, 10);
    }
}

TEST(Clock, ReadsItsSource) {
    std::int64_t now = 1700000000;
    engine::Clock clock([&] { return now; });
    EXPECT_EQ(clock.now(), 1700000000);
    now += 5;
    EXPECT_EQ(clock.now(), 1700000005);
    // The real clock is past the time this was written and not absurdly far ahead.
    EXPECT_GT(engine::Clock::systemNow(), 1700000000);
    EXPECT_LT(engine::Clock::systemNow(), 4102444800);  // 2100
}

// The uniform source must be the standard Mersenne twister, so a seed means the same run on every
// platform and standard library.
TEST(Random, IsTheStandardTwisterAndReseedable) {
    engine::Random random(5489);
    EXPECT_EQ(random.next(), 3499211612u);  // the standard's first output for the default seed
    std::mt19937 reference(42);
    random.seed(42);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(random.next(), reference());
    }
}

}  // namespace
