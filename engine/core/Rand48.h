#pragma once

#include <cstdint>

namespace engine {

// The POSIX 48-bit linear congruential generator, as an object: `seed`, `next` and `nextDouble`
// give exactly the numbers of the C library's srand48, lrand48 and drand48, without touching the
// library's hidden global state.
//
//   Rand48 r;
//   r.seed(static_cast<long>(clock.now()));
//   long pick = r.next() % 4;
class Rand48 {
public:
    // Unseeded, the state is zero, as in the C library before any srand48.
    Rand48() = default;
    explicit Rand48(long seedValue) { seed(seedValue); }

    // srand48: only the low 32 bits of the seed count.
    void seed(long value);
    // lrand48: a number in [0, 2^31).
    long next();
    // drand48: a number in [0, 1).
    double nextDouble();

private:
    void step();
    std::uint64_t state_ = 0;  // 48 bits
};

}  // namespace engine
