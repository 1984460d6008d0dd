// A steady frame of the main menu allocates nothing: at 60 frames a second on a child's tablet,
// every allocation counts. This executable replaces the global operator new to count them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/support/Sim.h"

namespace {

std::atomic<long> allocations{0};
std::atomic<bool> counting{false};

void* allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

TEST(SteadyFrame, TheMainMenuRunsFramesWithoutAllocating) {
    pantrio::test::Sim sim;
    ASSERT_TRUE(sim.booted());
    sim.advance(5);  // the menu has come in and its opening moves are over
    allocations = 0;
    counting = true;
    sim.frames(300);
    counting = false;
    EXPECT_EQ(allocations.load(), 0) << "allocations over 300 steady frames";
}

}  // namespace
