#pragma once
// A seedable pseudo-random generator object with the usual managed-runtime surface:
// Next() in [0, INT_MAX), Next(max) in [0, max), Next(min, max) in [min, max), NextDouble() in [0, 1).
// The same seed gives the same sequence on every platform (own algorithm and own range mapping, no
// std distributions). The draws are virtual so that tests can hand in a scripted generator.
// Threading: one thread at a time; the object holds no lock.
#include <cstdint>

namespace rt {

// Maps 32 random bits onto [0, range) by multiply-shift (no division; bias below range / 2^32).
constexpr uint32_t ScaleBits(uint32_t bits, uint32_t range) {
    return static_cast<uint32_t>((static_cast<uint64_t>(bits) * range) >> 32);
}

class Random {
public:
    Random();  // seeded from the device's entropy source
    explicit Random(int seed);
    virtual ~Random() = default;
    Random(const Random&) = default;
    Random& operator=(const Random&) = default;

    virtual int Next();                                 // [0, INT_MAX)
    virtual int Next(int maxExclusive);                 // [0, max); 0 when max is 0; max < 0 throws std::out_of_range
    virtual int Next(int minInclusive, int maxExclusive);  // [min, max); min when equal; min > max throws std::out_of_range
    virtual double NextDouble();                        // [0, 1)

    // Raw uniform bits, for callers that map draws themselves.
    uint32_t NextUInt32();
    uint64_t NextUInt64();

private:
    uint64_t state_;
};

}  // namespace rt
