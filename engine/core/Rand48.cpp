#include "engine/core/Rand48.h"

namespace engine {

namespace {

constexpr std::uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr std::uint64_t kIncrement = 0xB;
constexpr std::uint64_t kMask = (1ULL << 48) - 1;
// The low 16 bits that srand48 puts under the seed.
constexpr std::uint64_t kSeedLow = 0x330E;

}  // namespace

void Rand48::seed(long value) {
    const auto low32 = static_cast<std::uint64_t>(value) & 0xFFFFFFFFULL;
    state_ = (low32 << 16) | kSeedLow;
}

void Rand48::step() {
    state_ = (kMultiplier * state_ + kIncrement) & kMask;
}

long Rand48::next() {
    step();
    return static_cast<long>(state_ >> 17);
}

double Rand48::nextDouble() {
    step();
    // The 48 bits as a fraction; exact in a double, and what the C library's bit assembly yields.
    return static_cast<double>(state_) / static_cast<double>(1ULL << 48);
}

}  // namespace engine
