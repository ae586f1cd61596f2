#pragma once
// The engine's one shared random generator.
// Range(int, int) excludes its upper bound; Range(float, float) and value include both bounds.
// InitState reseeds it, so a seeded run replays the same draws. Tests can also script the raw
// 32-bit draws with SetSource (every result below is a function of those draws).
// Threading: meant for the main thread; calls are serialised by a lock, so stray calls from other
// threads are safe but make the sequence depend on their timing.
#include <cstdint>
#include <functional>

namespace engine {

class Random {
public:
    // [min, max) when min < max; min when they are equal; (max, min] when min > max.
    static int Range(int minInclusive, int maxExclusive);
    // min + (max - min) * value: both bounds can come out.
    static float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both ends included (a 24-bit grid, the float mantissa).
    static float value();
    static void InitState(int seed);

    // Replaces the generator's 32-bit draws (an empty function restores the seeded generator).
    static void SetSource(std::function<uint32_t()> next);

    Random() = delete;
};

}  // namespace engine
