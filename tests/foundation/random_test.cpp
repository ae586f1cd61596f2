/*
 * Pins down the random helpers: shuffling, element and index picks, the weighted randomizer and
 * the shuffle bag. Random numbers come either from a generator passed by pointer or, without one,
 * from a default source, and the tests control both. ScriptedRandom fixes the draws and records
 * the bounds asked for, while EngineDraws replaces the shared engine source for a scope. Where
 * real generators are used, the checks concern properties such as permutation, range and
 * repetition, or compare equal seeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/random_choice.h"
#include "platform/engine/random.h"
#include "platform/runtime/random.h"

namespace {

using namespace Quorim;

// A generator whose draws the test writes down: Next(max) reads the scripted integers in turn
// (recording each bound asked for), NextDouble gives a fixed value.
struct ScriptedRandom : rt::Random {
    explicit ScriptedRandom(std::vector<int> ints = {}, double real = 0) : ints(std::move(ints)), real(real) {}
    int Next(int maxExclusive) override {
        bounds.push_back(maxExclusive);
        // The bound was pushed first, so size() - 1 is the index of this draw. The script repeats
        // when it runs out: with {2, 0} the third draw gives 2 again. An empty script yields 0 and
        // avoids a remainder by zero.
        return ints.empty() ? 0 : ints[(bounds.size() - 1) % ints.size()];
    }
    double NextDouble() override { return real; }
    std::vector<int> ints;
    double real;
    std::vector<int> bounds;
};

// Sets the engine generator's raw draws for one test.
struct EngineDraws {
    explicit EngineDraws(uint32_t bits) { engine::Random::SetSource([bits] { return bits; }); }
    // The source is shared by the whole process, so it must be cleared even when a test leaves
    // early, or later tests would keep drawing the fixed bits. Scopes must not be nested, as the
    // inner one would clear the outer one's source too.
    ~EngineDraws() { engine::Random::SetSource({}); }
};

// Error is named by the caller and F is deduced. An exception of another type is not caught here
// and fails the test by itself.
template <class Error, class F>
void ExpectError(F&& call, const char* message) {
    try {
        call();
        ADD_FAILURE() << "expected: " << message;
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), message);
    }
}

// A list of n items takes n - 1 draws, with bounds from n down to 2. With zeros, 1 2 3 4 swaps its
// last place with the first to 4 2 3 1, then becomes 3 2 4 1 and finally 2 3 4 1. A draw equal to
// the current position leaves the item where it is.
TEST(Shuffle, DrawsTopDownAndSwaps) {
    const struct {
        std::vector<int> list, draws, expectedBounds, expected;
    } cases[] = {
        {{}, {}, {}, {}},
        {{1}, {}, {}, {1}},
        {{1, 2}, {0}, {2}, {2, 1}},
        {{1, 2}, {1}, {2}, {1, 2}},
        {{1, 2, 3, 4}, {0, 0, 0}, {4, 3, 2}, {2, 3, 4, 1}},
    };
    for (const auto& c : cases) {
        ScriptedRandom random(c.draws);
        std::vector<int> list = c.list;
        ListExtension::Shuffle(list, &random);
        EXPECT_EQ(list, c.expected);
        EXPECT_EQ(random.bounds, c.expectedBounds);
    }
}

TEST(Shuffle, SeededShufflesAreReproducibleAndKeepTheItems) {
    std::vector<int> source(20);
    for (int i = 0; i < 20; ++i) source[static_cast<size_t>(i)] = i;
    // Two generators with one seed are needed, since a second shuffle with the same generator
    // would continue its sequence and give another order.
    rt::Random a(2024), b(2024);
    const auto first = ListExtension::Shuffled(source, &a);
    EXPECT_EQ(first, ListExtension::Shuffled(source, &b));
    EXPECT_NE(first, source);
    EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), source.begin()));
    EXPECT_EQ(source[3], 3) << "the source keeps its order";

    // Without a generator each call makes its own; the items stay the same.
    auto unseeded = ArrayExtension::Shuffled(source);
    EXPECT_TRUE(std::is_permutation(unseeded.begin(), unseeded.end(), source.begin()));
    ArrayExtension::Shuffle(unseeded);
    ListExtension::Shuffle(unseeded);
    EXPECT_TRUE(std::is_permutation(unseeded.begin(), unseeded.end(), source.begin()));
}

TEST(RandomPicks, ElementsAndIndexes) {
    const std::vector<std::string> names{"a", "b", "c"};
    ScriptedRandom random({2});
    EXPECT_EQ(ListExtension::RandomElement(names, &random), "c");
    EXPECT_EQ(random.bounds, std::vector<int>{3});
    // An empty list throws here, while ArrayExtension::Random below returns a default value and
    // GetRandomIndex returns 0. That 0 is not a valid index, so callers must check for emptiness
    // themselves.
    EXPECT_THROW(ListExtension::RandomElement(std::vector<int>{}, &random), std::out_of_range);

    EXPECT_EQ(ArrayExtension::Random(std::vector<std::string>{}), "");
    EXPECT_EQ(ArrayExtension::Random(std::vector<std::shared_ptr<int>>{}), nullptr);
    EXPECT_EQ(IEnumerableExtensions::GetRandomIndex(static_cast<const std::vector<int>*>(nullptr)), 0);
    EXPECT_EQ(IEnumerableExtensions::GetRandomIndex(std::vector<int>{}), 0);
    {
        // The highest raw draw must land on index 2, the last one, and not on 3: the upper bound
        // of an index is exclusive.
        EngineDraws top(0xFFFFFFFFu);
        EXPECT_EQ(ArrayExtension::Random(names), "c");
        EXPECT_EQ(IEnumerableExtensions::GetRandomIndex(names), 2);
    }
    engine::Random::InitState(5);
    for (int i = 0; i < 100; ++i) {
        const int index = IEnumerableExtensions::GetRandomIndex(names);
        EXPECT_GE(index, 0);
        EXPECT_LT(index, 3);
    }
}

TEST(WeightedRandomizer, PicksByStrictlyLowerDice) {
    const struct {
        std::vector<double> weights;
        double real;  // generator value in [0, 1)
        std::string expected;
    } cases[] = {
        {{1, 3}, 0.25, "b"},  // dice 1.0 is not below 1, then 0.0 is below 3
        {{1, 3}, 0.2, "a"},
        {{1, 0, 3}, 0.25, "c"},  // a zero weight is never picked
        {{1, 0, 3}, 0.0, "a"},
        {{0.1}, 0.9999999999, "a"},  // the single-precision total lands above the double sum
        {{2, 0}, 0.9999999999, "a"},
    };
    for (const auto& c : cases) {
        WeightedRandomizer<std::string> randomizer;
        std::string item = "a";
        for (double w : c.weights) {
            randomizer.Add(w, item);
            // Names the entries a, b, c by position, which is how the expected column refers to
            // them.
            ++item[0];
        }
        ScriptedRandom random({}, c.real);
        EXPECT_EQ(randomizer.RandomElement(&random), c.expected) << c.real;
    }
}

TEST(WeightedRandomizer, DiceOnTheExactTotalPicksTheLastPositiveWeight) {
    WeightedRandomizer<int> randomizer(1.0, 10);
    randomizer.Add({3.0, 30});
    randomizer.Add(0.0, 99);
    EngineDraws top(0xFFFFFFFFu);  // the engine's inclusive range gives its upper bound
    EXPECT_DOUBLE_EQ(randomizer.RandomDice(), 4.0);
    // A dice of 4.0 is reduced to 3.0 and then 0.0 without falling below any weight, so the walk
    // ends with no hit. The fallback has to skip the trailing zero weight and choose 30, not 99.
    EXPECT_EQ(randomizer.RandomElement(), 30);
}

TEST(WeightedRandomizer, ErrorsSumsAndNormalisation) {
    WeightedRandomizer<int> randomizer;
    ExpectError<std::logic_error>([&] { randomizer.RandomElement(); }, "Cannot call next on a empty pool !");
    randomizer.Add(0.0, 1);
    EXPECT_THROW(randomizer.RandomElement(), std::logic_error) << "no positive weight to pick";

    // Drops the zero-weight entry, which would otherwise show up among the normalised weights.
    randomizer.Clear();
    const std::vector<WeightedRandomizer<int>::Entry> entries{{1, 1}, {3, 2}};
    randomizer.AddRange(entries);
    EXPECT_FLOAT_EQ(randomizer.GetWeightsSum(), 4.0f);
    randomizer.Normalize();
    std::vector<double> weights;
    for (const auto& entry : randomizer) weights.push_back(entry.Weight);
    // 1/4 and 3/4 are exact in binary, so the doubles can be compared for equality.
    EXPECT_EQ(weights, (std::vector<double>{0.25, 0.75}));

    ScriptedRandom half({}, 0.5);
    // The sum must follow the normalised weights: 0.5 * 1 gives 0.5, whereas the old sum of 4
    // would give 2.
    EXPECT_DOUBLE_EQ(randomizer.RandomDice(&half), 0.5);
}

TEST(Shuffler, DealsEveryItemOncePerCycleAndNeverRepeatsAcrossRefills) {
    const std::vector<std::string> items{"A", "B", "C"};
    rt::Random random(77);
    Shuffler<std::string> bag(items, &random);
    std::set<std::string> firstCycle;
    std::string previous;
    // The assignment inside the call keeps the latest deal, so the loop below also covers the step
    // from the first cycle to the second.
    for (int i = 0; i < 3; ++i) firstCycle.insert(previous = bag.GetNext());
    EXPECT_EQ(firstCycle, (std::set<std::string>(items.begin(), items.end())));
    // Each refill leaves out the item dealt last, so later cycles hold two of the three items and
    // 300 deals cross about 150 refills.
    for (int i = 0; i < 300; ++i) {
        const std::string next = bag.GetNext();
        EXPECT_NE(next, previous) << "deal " << i;
        previous = next;
    }

    // With four items: a refilled cycle of three, then the left-out item returns.
    Shuffler<int> four(std::vector<int>{1, 2, 3, 4}, &random);
    std::vector<int> dealt;
    for (int i = 0; i < 4; ++i) dealt.push_back(four.GetNext());
    const int last = dealt.back();
    // The fifth deal finds the pool empty, refills it with the three items other than the last one
    // and takes one of them, which leaves two.
    four.GetNext();
    EXPECT_EQ(four.PoolCount(), 2);
    std::vector<int> rest;
    while (!four.IsPoolEmpty()) rest.push_back(four.GetNext());
    EXPECT_EQ(std::count(rest.begin(), rest.end(), last), 0);
}

TEST(Shuffler, AdditionsJoinAtTheNextRefill) {
    // The script always draws index 0, so the bag deals from the front and the order below is
    // predictable.
    ScriptedRandom first({0});
    Shuffler<std::string> bag(std::vector<std::string>{"A", "B"}, &first);
    EXPECT_EQ(bag.GetNext(), "A");
    bag.Add("D");
    EXPECT_EQ(bag.GetAllPossibleValues().size(), 3u);
    // The new item is known at once but not yet in the running cycle: only B is left to deal.
    EXPECT_EQ(bag.PoolCount(), 1);
    EXPECT_EQ(bag.GetNext(), "B");
    // Refill leaves out B (ended the cycle): A, D.
    bag.PopulatePool();
    EXPECT_EQ(bag.PoolCount(), 2);
    EXPECT_EQ(bag.PopRandomElement(), "A");
    EXPECT_EQ(bag.PopRandomElement(), "D");
}

TEST(Shuffler, SingleItemEmptyBagAndEnumeration) {
    Shuffler<int> one(std::vector<int>{7});
    // With one item the rule against repeats has to give way, or each refill would leave the pool
    // empty.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(one.GetNext(), 7);

    Shuffler<int> empty;
    ExpectError<std::invalid_argument>([&] { empty.GetNext(); }, "List of elements is empty !");
    EXPECT_TRUE(empty.IsPoolEmpty());

    rt::Random random(3);
    Shuffler<int> bag(std::vector<int>{1, 2, 3}, &random);
    std::vector<int> enumerated;
    // Iterating deals from the bag itself and stops when the pool is empty, so a loop uses up a
    // cycle and the next loop starts with a refill.
    for (int item : bag) enumerated.push_back(item);
    EXPECT_TRUE(std::is_permutation(enumerated.begin(), enumerated.end(), std::vector<int>{1, 2, 3}.begin()));
    EXPECT_EQ(enumerated.size(), 3u);
    std::vector<int> second;
    for (int item : bag) second.push_back(item);
    EXPECT_EQ(second.size(), 2u) << "a new enumeration refills without the last item";
    EXPECT_EQ(std::count(second.begin(), second.end(), enumerated.back()), 0);
}

}  // namespace
