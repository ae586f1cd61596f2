#include "platform/runtime/random.h"

#include <climits>
#include <random>
#include <stdexcept>

namespace rt {

namespace {
// splitmix64: one 64-bit word of state, full period, good enough statistics for gameplay picks.
constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;

uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t EntropySeed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}
}  // namespace

Random::Random() : state_(EntropySeed()) {}

// The seed is mixed once so that neighbouring seeds start far apart in the sequence.
Random::Random(int seed) : state_(Mix(static_cast<uint64_t>(static_cast<int64_t>(seed)))) {}

uint64_t Random::NextUInt64() {
    state_ += kGolden;
    return Mix(state_);
}

uint32_t Random::NextUInt32() { return static_cast<uint32_t>(NextUInt64() >> 32); }

int Random::Next() { return static_cast<int>(ScaleBits(NextUInt32(), INT_MAX)); }

int Random::Next(int maxExclusive) {
    if (maxExclusive < 0) throw std::out_of_range("'maxValue' must be greater than or equal to zero.");
    return static_cast<int>(ScaleBits(NextUInt32(), static_cast<uint32_t>(maxExclusive)));
}

int Random::Next(int minInclusive, int maxExclusive) {
    if (minInclusive > maxExclusive)
        throw std::out_of_range("'minValue' cannot be greater than maxValue.");
    // The span can reach 2^32 - 1, which still fits 32 unsigned bits.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(ScaleBits(NextUInt32(), span)));
}

double Random::NextDouble() { return static_cast<double>(NextUInt64() >> 11) * 0x1.0p-53; }

}  // namespace rt
