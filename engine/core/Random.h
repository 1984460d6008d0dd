#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The engine's uniform random source: 32-bit numbers from a seeded Mersenne twister, so that a run
// with the same seed draws the same numbers.
//
//   Random random(42);
//   unsigned kind = random.next() % 5;
class Random {
public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}

    std::uint32_t next() { return static_cast<std::uint32_t>(engine_()); }
    void seed(std::uint32_t value) { engine_.seed(value); }

private:
    std::mt19937 engine_;
};

}  // namespace engine
