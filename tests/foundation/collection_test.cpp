/*
 * Checks the helpers for lists, arrays, dictionaries and sequences, mostly through small tables of
 * inputs and expected results. The dictionary cases for adding and merging run over both a sorted
 * map and an insertion-ordered one, and compare flattened entries so that order counts too. Much
 * of the checking is about edges: null against empty, indexes outside the list, repeated keys, and
 * whether an argument is changed or copied.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/collection_extensions.h"
#include "foundation/ordered_dictionary.h"

namespace {

using namespace Quorim;
using Strings = std::vector<std::string>;

struct Item {
    std::string id;
    int number;
};

TEST(ListExtension, ToDictionaryKeepsTheLaterItemOfAnId) {
    const std::vector<Item> items{{"a", 1}, {"b", 2}, {"a", 3}};
    // Items are stored in turn, and a repeated id overwrites: "a" first holds 1 and ends with 3.
    const auto byText = ListExtension::ToDictionary(items, [](const Item& i) { return i.id; });
    ASSERT_EQ(byText.size(), 2u);
    EXPECT_EQ(byText.at("a").number, 3);
    // The key type follows from what the function returns. Numbers 1 and 3 both give key 1, so the
    // later 3 stays.
    const auto byInt = ListExtension::ToDictionary(items, [](const Item& i) { return i.number % 2; });
    EXPECT_EQ(byInt.at(1).number, 3);
    EXPECT_EQ(byInt.at(0).number, 2);
    const auto ordered =
        ListExtension::ToDictionary<std::map<std::string, Item>>(items, [](const Item& i) { return i.id; });
    EXPECT_EQ(ordered.begin()->second.number, 3);
    // An exception from the id function passes through to the caller unchanged.
    EXPECT_THROW(ListExtension::ToDictionary(items, [](const Item&) -> int { throw std::runtime_error("id"); }),
                 std::runtime_error);
}

TEST(ListExtension, IndexedPicks) {
    const std::vector<int> three{10, 11, 12};
    struct Case {
        int index;
        std::optional<int> clamp, loop, pingPong;  // empty: the pick raises
    };
    // Loop takes the remainder, which keeps the sign in C++: -3 gives 0 and picks 10, but -1 stays
    // -1 and raises. Ping-pong also reads every second run backwards: 5 is run 1, remainder 2, so
    // it picks 2 - 2 = 0, which is 10. Clamp accepts every index as long as the list has an item.
    const Case cases[] = {
        {0, 10, 10, 10},  {2, 12, 12, 12},           {3, 12, 10, 12},  {5, 12, 12, 10},
        {6, 12, 10, 10},  {7, 12, 11, 11},           {8, 12, 12, 12},  {-1, 10, std::nullopt, std::nullopt},
        {-3, 10, 10, 12}, {-4, 10, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(ListExtension::ClampElement(three, c.index), *c.clamp);
        if (c.loop) EXPECT_EQ(ListExtension::LoopElement(three, c.index), *c.loop);
        else EXPECT_THROW(ListExtension::LoopElement(three, c.index), std::out_of_range);
        if (c.pingPong) EXPECT_EQ(ListExtension::PingPongElement(three, c.index), *c.pingPong);
        else EXPECT_THROW(ListExtension::PingPongElement(three, c.index), std::out_of_range);
    }
    // The end items come twice in a row at each turn (12, 12 and 10, 10), so the pattern repeats
    // after six picks, not four.
    const std::vector<int> expected{10, 11, 12, 12, 11, 10, 10, 11, 12};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(ListExtension::PingPongElement(three, i), expected[i]);
    const std::vector<int> one{7};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ListExtension::PingPongElement(one, i), 7);
    // With no items there is nothing to clamp to, so even ClampElement raises.
    const std::vector<int> none;
    EXPECT_THROW(ListExtension::ClampElement(none, 0), std::out_of_range);
    EXPECT_THROW(ListExtension::LoopElement(none, 0), std::out_of_range);
    EXPECT_THROW(ListExtension::PingPongElement(none, 0), std::out_of_range);
}

TEST(ListExtension, RangeAndFirstItems) {
    const std::vector<int> list{1, 2, 3};
    EXPECT_TRUE(ListExtension::IsInRange(list, 0));
    EXPECT_TRUE(ListExtension::IsInRange(list, 2));
    EXPECT_FALSE(ListExtension::IsInRange(list, 3));
    EXPECT_FALSE(ListExtension::IsInRange(list, -1));
    // A negative count works like zero, and a count beyond the end gives the whole list; neither
    // raises.
    const struct {
        int count;
        std::vector<int> expected;
    } cases[] = {{-1, {}}, {0, {}}, {2, {1, 2}}, {3, {1, 2, 3}}, {9, {1, 2, 3}}};
    for (const auto& c : cases) EXPECT_EQ(ListExtension::GetFirstXItem(list, c.count), c.expected) << c.count;
}

TEST(CollectionText, ListsAndArraysShareOneForm) {
    // The cast selects the overload that takes a pointer. A null list has no text at all, while an
    // empty one still gives its "[0]:" heading.
    EXPECT_EQ(ListExtension::GetString(static_cast<const Strings*>(nullptr)), std::nullopt);
    EXPECT_EQ(ArrayExtension::GetString(static_cast<const Strings*>(nullptr)), std::nullopt);
    const Strings ab{"a", "b"};
    EXPECT_EQ(ListExtension::GetString(ab), "[2]:\n\ta,\n\tb");
    EXPECT_EQ(ArrayExtension::GetString(&ab), "[2]:\n\ta,\n\tb");
    EXPECT_EQ(ArrayExtension::GetString(Strings{}), "[0]:\n");
    const std::vector<std::shared_ptr<std::string>> withNull{nullptr, std::make_shared<std::string>("x")};
    // A null item keeps its place and its comma but prints as nothing.
    EXPECT_EQ(ListExtension::GetString(withNull), "[2]:\n\t,\n\tx");
    EXPECT_EQ(ListExtension::GetString(std::vector<bool>{true, false}), "[2]:\n\tTrue,\n\tFalse");
    EXPECT_EQ(ListExtension::GetString(std::vector<double>{1.5, -2}), "[2]:\n\t1.5,\n\t-2");

    // Has to exist before the Print calls, since it collects what is logged from then on.
    engine::LogCapture log;
    ListExtension::Print(ab);
    ArrayExtension::Print(Strings{"z"});
    EXPECT_EQ(log.Messages(engine::LogType::Log), (Strings{"[2]:\n\ta,\n\tb", "[1]:\n\tz"}));
}

TEST(ArrayExtension, EndsSearchAndConcatenation) {
    const std::vector<int> numbers{4, 5, 4};
    EXPECT_EQ(ArrayExtension::First(numbers), 4);
    EXPECT_EQ(ArrayExtension::Last(numbers), 4);
    // An empty array gives the item type's default value, 0 or a null pointer, where the indexed
    // picks of ListExtension raise.
    EXPECT_EQ(ArrayExtension::First(std::vector<int>{}), 0);
    EXPECT_EQ(ArrayExtension::Last(std::vector<std::shared_ptr<int>>{}), nullptr);
    EXPECT_EQ(ArrayExtension::IndexOf(numbers, 4), 0);
    EXPECT_EQ(ArrayExtension::IndexOf(numbers, 5), 1);
    EXPECT_EQ(ArrayExtension::IndexOf(numbers, 6), -1);
    const Strings texts{"a", "b"};
    EXPECT_EQ(ArrayExtension::IndexOf(texts, "b"), 1);
    const std::vector<const char*> withNull{nullptr, "x"};
    // Looking for null gives -1 even though the first item is null.
    EXPECT_EQ(ArrayExtension::IndexOf(withNull, static_cast<const char*>(nullptr)), -1);

    const std::vector<int> more{6};
    EXPECT_EQ(ArrayExtension::AddRange(numbers, more), (std::vector<int>{4, 5, 4, 6}));
    EXPECT_EQ(ArrayExtension::AddRange(std::vector<int>{}, std::vector<int>{}), std::vector<int>{});
    // AddRange returned a new vector of four; the one passed in still has its three.
    EXPECT_EQ(numbers.size(), 3u);
}

// The same cases over a sorted map and the insertion-ordered dictionary (which also shows where
// the added keys go).
template <class Map>
class DictionaryExtensionsOver : public ::testing::Test {};
using DictionaryTypes = ::testing::Types<std::map<std::string, int>, OrderedDictionary<std::string, int>>;
// Every TYPED_TEST below is built and run once for each of the two map types.
TYPED_TEST_SUITE(DictionaryExtensionsOver, DictionaryTypes);

template <class Map>
std::vector<std::pair<std::string, int>> Entries(const Map& map) {
    // A vector of pairs compares position by position, so a wrong order fails even when the keys
    // and values agree.
    return {map.begin(), map.end()};
}

TYPED_TEST(DictionaryExtensionsOver, AddCopiesAndReplacesOnlyWhenAsked) {
    using Map = TypeParam;
    const Map other{{"c", 3}, {"a", 9}};
    const struct {
        bool replace;
        // In the ordered dictionary a replaced "a" keeps its place and the new "c" goes to the
        // end, although other lists "c" first. The sorted map orders both sides alike, so one
        // table serves both types.
        Map expected;
    } cases[] = {{false, {{"b", 2}, {"a", 1}, {"c", 3}}}, {true, {{"b", 2}, {"a", 9}, {"c", 3}}}};
    for (const auto& c : cases) {
        Map dictionary{{"b", 2}, {"a", 1}};
        DictionaryExtensions::Add(dictionary, other, c.replace);
        EXPECT_EQ(Entries(dictionary), Entries(c.expected)) << c.replace;
    }
    EXPECT_EQ(other.size(), 2u);
}

TYPED_TEST(DictionaryExtensionsOver, MergeKeepsTheEarliestValue) {
    using Map = TypeParam;
    // "a" is 4 in the first map and 2 in the second; the first value stays.
    const std::vector<Map> dictionaries{{{"b", 1}, {"a", 4}}, {{"c", 5}, {"a", 2}, {"d", 3}}};
    EXPECT_EQ(Entries(DictionaryExtensions::Merge(dictionaries)),
              Entries(Map{{"b", 1}, {"a", 4}, {"c", 5}, {"d", 3}}));
    EXPECT_TRUE(DictionaryExtensions::Merge(std::vector<Map>{}).empty());
    EXPECT_EQ(dictionaries[1].size(), 3u);
}

TEST(DictionaryExtensions, MergeOfOrderedDictionariesKeepsKeysInOrderOfFirstAppearance) {
    using Map = OrderedDictionary<std::string, int>;
    const Map merged = DictionaryExtensions::Merge(std::vector<Map>{{{"z", 1}, {"m", 2}}, {{"a", 3}, {"z", 4}}});
    // The second "z" changes neither the value nor the position of the first.
    EXPECT_EQ(Entries(merged), (std::vector<std::pair<std::string, int>>{{"z", 1}, {"m", 2}, {"a", 3}}));
}

TEST(DictionaryExtensions, TextNamesTheTypesAndListsTheEntries) {
    using Map = std::map<std::string, int>;
    EXPECT_EQ(DictionaryExtensions::GetString(static_cast<const Map*>(nullptr)), std::nullopt);
    EXPECT_EQ(DictionaryExtensions::GetString(Map{{"a", 1}}),
              "Directory<System.String, System.Int32> :\nKey : a - Value : 1");
    // The type name comes from what the pointer holds, so it is known even though the value is
    // null and prints as nothing.
    EXPECT_EQ(DictionaryExtensions::GetString(std::map<int, std::shared_ptr<std::string>>{{2, nullptr}}),
              "Directory<System.Int32, System.String> :\nKey : 2 - Value : ");
    std::map<int, bool> empty;
    // Without entries only the heading remains, with no line break after it.
    EXPECT_EQ(DictionaryExtensions::GetString(&empty), "Directory<System.Int32, System.Boolean> :");
}

TEST(DictionaryExtensions, DeepClearEmptiesTheListsAndKeepsTheKeys) {
    std::map<std::string, std::vector<int>> lists{{"a", {1, 2}}, {"b", {}}};
    DictionaryExtensions::DeepClear(lists);
    EXPECT_EQ(lists.size(), 2u);
    EXPECT_TRUE(lists["a"].empty());

    auto shared = std::make_shared<std::vector<int>>(std::vector<int>{1});
    std::map<int, std::shared_ptr<std::vector<int>>> handles{{1, shared}, {2, nullptr}};
    DictionaryExtensions::DeepClear(handles);
    // The same list object is still held and was emptied in place, so everyone sharing it sees it
    // empty. The null handle beside it is passed over.
    EXPECT_EQ(handles.at(1), shared);
    EXPECT_TRUE(shared->empty());
}

TEST(IEnumerableExtensions, AddGivesANewSequence) {
    const std::vector<int> source{1, 2};
    // The new item goes at the end of a copy; the source keeps its two items.
    EXPECT_EQ(IEnumerableExtensions::Add(source, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(source.size(), 2u);
    EXPECT_EQ(IEnumerableExtensions::Add(std::vector<int>{}, 5), std::vector<int>{5});
}

}  // namespace
