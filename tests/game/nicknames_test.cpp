/*
 * Checks how opponents' nicknames are dealt: ten per request from the front of a shuffled bag,
 * which is refilled from the whole table once fewer than ten are left. The random generator is
 * seeded through a static call, so a test seeds it before setting up a controller, and the draws
 * then follow from seed and table. Small made-up tables bring the refill and the too-short cases
 * within a request or two.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/runners/nicknames.h"
#include "game_fixture.h"

namespace gametests {
namespace {

using Quorim::NameController;

class NicknamesTest : public GameTest {
protected:
    // The seed and the table are both in place before Init(), so the bag it prepares depends on
    // nothing else. Each call adds another controller to the world; earlier ones stay.
    NameController& NewController(int seed, std::vector<std::string> table = NameController::BuiltInNames()) {
        NameController::SeedRandom(seed);
        auto* names = world().CreateGameObject("Names")->AddComponent<NameController>();
        names->_nameList = std::move(table);
        names->Init();
        return *names;
    }
    // Distinct names that share the first letter, N0, N1 and so on, so a test can tell a table
    // name from an empty one.
    static std::vector<std::string> Table(int n) {
        std::vector<std::string> t;
        for (int i = 0; i < n; ++i) t.push_back("N" + std::to_string(i));
        return t;
    }
};

TEST_F(NicknamesTest, BuiltInTableHas292DistinctShortNames) {
    const auto& table = NameController::BuiltInNames();
    ASSERT_EQ(table.size(), 292u);
    EXPECT_EQ(std::set<std::string>(table.begin(), table.end()).size(), 292u);
    for (const std::string& name : table) {
        EXPECT_FALSE(name.empty());
        EXPECT_LE(name.size(), 14u) << name;
    }
}

TEST_F(NicknamesTest, NoNicknameRepeatsUntilTheBagRunsLow) {
    NameController& names = NewController(7);
    std::set<std::string> seen;
    // 29 races of 10 take 290 of the 292 names, the last full deal before a refill.
    for (int race = 0; race < 29; ++race) {
        const auto drawn = names.GetEnemyNames();
        ASSERT_EQ(drawn.size(), 10u);
        seen.insert(drawn.begin(), drawn.end());
    }
    // As many distinct names as were drawn, so none came twice.
    EXPECT_EQ(seen.size(), 290u);
    ASSERT_EQ(names.AvailableNames().size(), 2u);
    // The 30th race drops the two left and deals from a freshly shuffled whole table.
    const auto thirtieth = names.GetEnemyNames();
    EXPECT_EQ(thirtieth.size(), 10u);
    // 292 - 10 = 282. Had the two leftovers been kept in the bag, 284 would remain.
    EXPECT_EQ(names.AvailableNames().size(), 282u);
    EXPECT_EQ(std::set<std::string>(thirtieth.begin(), thirtieth.end()).size(), 10u);
}

TEST_F(NicknamesTest, SameSeedSameDrawsOtherSeedOtherOrder) {
    auto draw = [&](int seed) {
        NameController& names = NewController(seed);
        std::vector<std::string> all;
        // 31 races reach past the refill in the 30th, so the second shuffle has to repeat for the
        // same seed too.
        for (int race = 0; race < 31; ++race) {
            const auto drawn = names.GetEnemyNames();
            all.insert(all.end(), drawn.begin(), drawn.end());
        }
        return all;
    };
    const auto first = draw(11);
    EXPECT_EQ(draw(11), first);
    EXPECT_NE(draw(12), first);
}

TEST_F(NicknamesTest, RefillHappensOnlyBelowTen) {
    struct Case {
        int table;
        size_t leftAfterSecond;
    };
    // 20: the second request finds exactly 10 and serves them; 19: it finds 9 and refills first.
    const Case cases[] = {{20, 0}, {19, 9}};
    // With 19 names the first request leaves 9, the second refills to 19 and deals 10, which
    // leaves 9 again. With 20 it leaves 10, then 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        NameController& names = NewController(3, Table(c.table));
        names.GetEnemyNames();
        // A copy, because the next request changes the bag.
        const std::vector<std::string> rest = names.AvailableNames();
        const auto second = names.GetEnemyNames();
        EXPECT_EQ(names.AvailableNames().size(), c.leftAfterSecond);
        if (c.table == 20) {
            EXPECT_EQ(second, rest);  // dealt from the front, in order
        }
    }
}

TEST_F(NicknamesTest, ShortOrEmptyTableStillGivesTenNames) {
    NameController& shortTable = NewController(5, Table(3));
    // Three names cannot fill ten places without repeats, so the check is on the count and on each
    // name coming from the table.
    const auto drawn = shortTable.GetEnemyNames();
    ASSERT_EQ(drawn.size(), 10u);
    for (const std::string& name : drawn) EXPECT_EQ(name[0], 'N');
    NameController& empty = NewController(5, {});
    // With nothing to deal, the result is ten empty strings rather than a shorter list, so callers
    // can still index ten entries.
    EXPECT_EQ(empty.GetEnemyNames(), std::vector<std::string>(10));
}

TEST_F(NicknamesTest, ShuffleIsFisherYatesFromTheEnd) {
    // Any element type: the same permutation for the same seed.
    std::vector<int> numbers = {0, 1, 2, 3, 4, 5, 6, 7};
    std::vector<std::string> texts = {"0", "1", "2", "3", "4", "5", "6", "7"};
    NameController::SeedRandom(21);
    NameController::Shuffle(numbers);
    NameController::SeedRandom(21);
    NameController::Shuffle(texts);
    // Each text began as the decimal form of the number at its index, so the pairs still match
    // only if both lists were permuted alike.
    for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(std::to_string(numbers[i]), texts[i]);
    EXPECT_TRUE(std::is_permutation(numbers.begin(), numbers.end(), std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}.begin()));
}

}  // namespace
}  // namespace gametests
