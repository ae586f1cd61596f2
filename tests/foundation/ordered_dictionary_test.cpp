/*
 * Checks that the ordered dictionary enumerates its entries in insertion order through overwrites,
 * erasures and re-insertions, and that it works as the map type of a DictPool. The first test
 * compares whole entry sequences, so a wrong position fails just as a wrong value does.
 */
#include "foundation/ordered_dictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/dict_pool.h"

namespace Quorim {
namespace {

using Dict = OrderedDictionary<std::string, int>;

std::vector<std::pair<std::string, int>> Entries(const Dict& d) { return {d.begin(), d.end()}; }

TEST(OrderedDictionaryTest, KeepsInsertionOrderThroughChanges) {
    Dict d;
    d.insert_or_assign("b", 1);
    d.insert_or_assign("a", 2);
    d["c"] = 3;
    d.insert_or_assign("b", 9);          // in place
    EXPECT_FALSE(d.try_emplace("a", 7).second);  // present: kept
    EXPECT_EQ(Entries(d), (std::vector<std::pair<std::string, int>>{{"b", 9}, {"a", 2}, {"c", 3}}));
    EXPECT_EQ(d.erase("b"), 1u);
    EXPECT_EQ(d.erase("b"), 0u);
    d["b"] = 4;  // back at the end
    EXPECT_EQ(Entries(d), (std::vector<std::pair<std::string, int>>{{"a", 2}, {"c", 3}, {"b", 4}}));
    EXPECT_EQ(d.at("c"), 3);
    EXPECT_TRUE(d.contains("a"));
    EXPECT_EQ(d.find("zz"), d.end());
    EXPECT_THROW(d.at("zz"), std::out_of_range);
}

TEST(OrderedDictionaryTest, PoolsClearedAndCopiedInOrder) {
    DictPool<std::string, int, Dict> pool(8, 2);
    auto d = pool.GetOne();
    d->insert_or_assign("x", 1);
    d->insert_or_assign("y", 2);
    auto copy = pool.GetCopyOf(*d);
    EXPECT_EQ(*copy, *d);
    pool.ReturnOne(d);
    auto again = pool.GetOne();
    // An equal handle proves that the pool recycled the dictionary, so the emptiness checks below
    // see the used object and not a new one. Key lookup is checked as well as size.
    EXPECT_EQ(again, d);
    EXPECT_TRUE(again->empty());
    EXPECT_FALSE(again->contains("x"));
}

}  // namespace
}  // namespace Quorim
