// Reference counts, the trace and the node tree belong to the rendering thread; debug and
// sanitizer builds stop a program that touches them from another thread.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "engine/core/Ref.h"
#include "engine/core/RenderThread.h"
#include "engine/scene/Node.h"
#include "engine/trace/Trace.h"

namespace {

using engine::RenderThread;

class Plain : public engine::Ref {};

class Bare : public engine::Node {};

void onAnotherThread(const std::function<void()>& work) {
    std::thread(work).join();
}

// Claims this thread for the test's length, as an engine would.
class RenderThreadTest : public ::testing::Test {
protected:
    RenderThreadTest() { RenderThread::claim(); }
    ~RenderThreadTest() override { RenderThread::giveUp(); }
};

TEST_F(RenderThreadTest, OnlyTheClaimingThreadIsTheRenderingThread) {
    EXPECT_TRUE(RenderThread::isCurrent());
    bool elsewhere = true;
    onAnotherThread([&] { elsewhere = RenderThread::isCurrent(); });
    EXPECT_FALSE(elsewhere);

    RenderThread::giveUp();  // no engine: any thread may
    onAnotherThread([&] { elsewhere = RenderThread::isCurrent(); });
    EXPECT_TRUE(elsewhere);
}

using RenderThreadDeathTest = RenderThreadTest;

TEST_F(RenderThreadDeathTest, TouchingSharedStateFromAnotherThreadStops) {
#ifdef NDEBUG
    GTEST_SKIP() << "release builds do not check";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Plain* object = new Plain();
    engine::Node* parent = new Bare();
    engine::Node* child = new Bare();
    engine::Trace trace;
    const struct {
        const char* what;
        std::function<void()> touch;
    } cases[] = {
        {"retain", [&] { object->retain(); }},
        {"release", [&] { object->release(); }},
        {"a trace event",
         [&] {
             trace.emit("log", {{"text", "from a worker"}});
         }},
        {"addChild", [&] { parent->addChild(child); }},
    };
    for (const auto& c : cases) {
        EXPECT_DEATH(onAnotherThread(c.touch), std::string(c.what) + " off the rendering thread") << c.what;
    }
    // On the rendering thread all of it is fine.
    parent->addChild(child);
    parent->removeChild(child);
    object->retain();
    object->release();
    object->release();
    child->release();
    parent->release();
}

}  // namespace
