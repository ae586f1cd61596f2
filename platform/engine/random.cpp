/*
 * Draws ints and floats from one process-wide generator behind a mutex. Each result takes a single
 * 32-bit draw, from the scripted source when one is set and otherwise from the generator, and
 * scales it to the wanted span. The float Range takes no lock itself because value() does, and
 * std::mutex cannot be locked twice by one thread.
 */
#include "platform/engine/random.h"

#include <mutex>

#include "platform/runtime/random.h"

namespace engine {

namespace {
struct State {
    std::mutex mutex;
    rt::Random generator;  // entropy-seeded until InitState
    std::function<uint32_t()> source;

    // Runs with the mutex held, so a scripted source must not call back into Random.
    uint32_t Draw() { return source ? source() : generator.NextUInt32(); }
};

State& Shared() {
    static State state;
    return state;
}

constexpr uint32_t kGrid = 1u << 24;
}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    // Equal bounds return before drawing, so the sequence does not advance.
    if (minInclusive == maxExclusive) return minInclusive;
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    const uint32_t bits = s.Draw();
    if (minInclusive < maxExclusive) {
        // Subtracted in 64 bits because the distance can exceed int: the full int range gives
        // 4294967295, which still fits uint32_t.
        const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
        return static_cast<int>(minInclusive + static_cast<int64_t>(rt::ScaleBits(bits, span)));
    }
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(minInclusive) - maxExclusive);
    return static_cast<int>(minInclusive - static_cast<int64_t>(rt::ScaleBits(bits, span)));
}

float Random::value() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    // kGrid + 1 steps so that 1 itself is one of the outcomes.
    return static_cast<float>(rt::ScaleBits(s.Draw(), kGrid + 1)) / static_cast<float>(kGrid);
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = value();
    // At t == 1 the product can round past the bound; hand back the bound itself.
    return t == 1.0f ? maxInclusive : minInclusive + (maxInclusive - minInclusive) * t;
}

// Leaves a scripted source in place; the new seed shows only once that source is emptied.
void Random::InitState(int seed) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.generator = rt::Random(seed);
}

void Random::SetSource(std::function<uint32_t()> next) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.source = std::move(next);
}

}  // namespace engine
