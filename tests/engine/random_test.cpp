/*
 * Checks two random generators: the static engine::Random, whose one state is set by InitState or
 * replaced by a scripted source, and rt::Random, whose objects carry their own state. Both must
 * replay the same draws for the same seed and keep to their bounds, including reversed, empty and
 * very wide ranges.
 */
#include "platform/engine/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/runtime/random.h"

namespace {

// Restores the seeded generator after a test scripted the raw draws.
struct ScriptedDraws {
    // Every raw draw returns the same bits, so a test can tell exactly what each call makes of
    // them. The change is undone by the destructor, also when a test ends early.
    explicit ScriptedDraws(uint32_t bits) { engine::Random::SetSource([bits] { return bits; }); }
    ~ScriptedDraws() { engine::Random::SetSource({}); }
};

TEST(EngineRandom, SameSeedReplaysTheSameDraws) {
    // Mixes the three kinds of draw, so a call that takes a different number of raw draws on
    // replay shifts all later values.
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 20; ++i) {
            values.push_back(static_cast<float>(engine::Random::Range(-5, 7)));
            values.push_back(engine::Random::value());
            values.push_back(engine::Random::Range(-2.0f, 3.0f));
        }
        return values;
    };
    engine::Random::InitState(42);
    const auto first = draw();
    engine::Random::InitState(42);
    EXPECT_EQ(first, draw());
    engine::Random::InitState(43);
    EXPECT_NE(first, draw());
}

TEST(EngineRandom, RangesStayWithinTheirBounds) {
    engine::Random::InitState(7);
    for (int i = 0; i < 2000; ++i) {
        const int n = engine::Random::Range(-3, 4);
        EXPECT_GE(n, -3);
        EXPECT_LT(n, 4);
        // With the bounds swapped the first argument is still the included one: 4 can come out, -3
        // cannot.
        const int reversed = engine::Random::Range(4, -3);  // (max, min]
        EXPECT_GT(reversed, -3);
        EXPECT_LE(reversed, 4);
        const float v = engine::Random::value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
        const float f = engine::Random::Range(-0.1f, 0.3f);
        EXPECT_GE(f, -0.1f);
        EXPECT_LE(f, 0.3f);
    }
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
}

TEST(EngineRandom, DrawExtremesReachBothFloatBoundsAndStayBelowTheIntBound) {
    struct Case {
        uint32_t bits;
        float value;
        float range;  // Range(-0.1, 0.3)
        int intRange; // Range(2, 9)
    };
    // Floats reach both ends, ints stay below the upper bound. For Range(2, 9), seven values wide,
    // half of the raw range gives 2 + floor(3.5) = 5, and the highest draw gives 8, although
    // value() rounds to 1.
    const Case cases[] = {
        {0u, 0.0f, -0.1f, 2},
        {0xFFFFFFFFu, 1.0f, 0.3f, 8},
        {0x80000000u, 0.5f, -0.1f + 0.4f * 0.5f, 5},
    };
    for (const Case& c : cases) {
        ScriptedDraws draws(c.bits);
        EXPECT_FLOAT_EQ(engine::Random::value(), c.value) << c.bits;
        EXPECT_FLOAT_EQ(engine::Random::Range(-0.1f, 0.3f), c.range) << c.bits;
        EXPECT_EQ(engine::Random::Range(2, 9), c.intRange) << c.bits;
    }
}

TEST(RuntimeRandom, SeededGeneratorsAgreeAndRespectRanges) {
    // a and b must make the same calls in the same order to stay in step. c has another seed, and
    // one differing draw is enough.
    rt::Random a(123), b(123), c(124);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const int x = a.Next(10);
        EXPECT_EQ(x, b.Next(10));
        differs |= x != c.Next(10);
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 10);
        const int y = a.Next(-4, 3);
        EXPECT_EQ(y, b.Next(-4, 3));
        EXPECT_GE(y, -4);
        EXPECT_LT(y, 3);
        const double d = a.NextDouble();
        EXPECT_EQ(d, b.NextDouble());
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
        const int z = a.Next();
        EXPECT_EQ(z, b.Next());
        EXPECT_GE(z, 0);
        EXPECT_LT(z, INT32_MAX);
    }
    EXPECT_TRUE(differs);
}

TEST(RuntimeRandom, EmptyAndInvalidRanges) {
    rt::Random r(1);
    EXPECT_EQ(r.Next(0), 0);
    EXPECT_EQ(r.Next(6, 6), 6);
    EXPECT_THROW(r.Next(-1), std::out_of_range);
    EXPECT_THROW(r.Next(3, 2), std::out_of_range);
    // The width of this range is 2^32 - 1, which overflows an int, so it has to be computed in a
    // wider type.
    const int wide = r.Next(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(RuntimeRandom, EveryValueOfASmallRangeComesOut) {
    rt::Random r(99);
    std::vector<int> seen(6, 0);
    for (int i = 0; i < 600; ++i) ++seen[static_cast<size_t>(r.Next(6))];
    // 600 draws over six values average 100 each; the limit of 50 is loose, and the fixed seed
    // makes the result repeatable.
    for (int count : seen) EXPECT_GT(count, 50);
}

}  // namespace
