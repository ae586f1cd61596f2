/*
 * Exercises the object pool and the list and dictionary pools: GetOne hands out the most recently
 * returned object or makes a new one, and ReturnOne puts it back on the idle stack. A new object
 * comes from the virtual GetNewInstance, which two tests override to inject a failure or to count
 * creations. The concurrent test relies on the pool's own locking and uses that count to prove
 * that no object is lost or shared.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "foundation/dict_pool.h"
#include "foundation/generic_pool.h"
#include "foundation/list_pool.h"

namespace {

using Quorim::DictPool;
using Quorim::GenericPool;
using Quorim::ListPool;

struct Record {
    int value = 0;
};

// The reset hook works on the object in place and passes back the same handle, so identity
// survives recycling; a different handle would break the identity checks below.
GenericPool<Record>::Item ResetRecord(GenericPool<Record>::Item record) {
    record->value = 0;
    return record;
}

TEST(GenericPool, HandsOutNewObjectsThenTheLastReturnedFirst) {
    GenericPool<Record> pool(ResetRecord, 4);
    auto a = pool.GetOne();
    auto b = pool.GetOne();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    a->value = 5;
    pool.ReturnOne(a);
    pool.ReturnOne(b);
    EXPECT_EQ(pool.GetOne(), b);
    auto again = pool.GetOne();
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->value, 0) << "cleared on return";
    // a and again still hold the first object, so its address cannot be reused and a differing
    // pointer really means a new object.
    EXPECT_NE(pool.GetOne(), a) << "empty again: a new object";
}

TEST(GenericPool, NullIsIgnoredAndADoubleReturnStoresTwice) {
    GenericPool<Record> pool(ResetRecord, 0);
    pool.ReturnOne(nullptr);
    auto fresh = pool.GetOne();
    ASSERT_NE(fresh, nullptr);
    pool.ReturnOne(fresh);
    // The pool does not detect duplicates: the object now lies in the stack twice and goes to two
    // callers, so returning it only once is the caller's duty.
    pool.ReturnOne(fresh);
    EXPECT_EQ(pool.GetOne(), fresh);
    EXPECT_EQ(pool.GetOne(), fresh);
    EXPECT_NE(pool.GetOne(), fresh);
}

TEST(GenericPool, CreationErrorsReachTheCallerAndLeaveThePoolUsable) {
    struct FailingOnce : GenericPool<Record> {
        FailingOnce() : GenericPool<Record>(nullptr, 1) {}
        bool fail = true;
        Item GetNewInstance() override {
            // The exchange clears the flag before throwing, so only the first call fails and the
            // second reaches the base implementation.
            if (std::exchange(fail, false)) throw std::runtime_error("no memory");
            return GenericPool<Record>::GetNewInstance();
        }
    } pool;
    EXPECT_THROW(pool.GetOne(), std::runtime_error);
    EXPECT_NE(pool.GetOne(), nullptr) << "the lock was released";
    EXPECT_THROW(GenericPool<Record>(nullptr, -1), std::out_of_range);
}

TEST(GenericPool, ConcurrentGetAndReturnLoseNothing) {
    std::atomic<int> created{0};
    struct Counting : GenericPool<Record> {
        explicit Counting(std::atomic<int>& c) : GenericPool<Record>(ResetRecord, 8), created(c) {}
        std::atomic<int>& created;
        Item GetNewInstance() override {
            ++created;
            return GenericPool<Record>::GetNewInstance();
        }
    } pool(created);

    constexpr int kThreads = 8, kRounds = 2000, kHeld = 3;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&pool, t] {
            for (int round = 0; round < kRounds; ++round) {
                std::vector<GenericPool<Record>::Item> held;
                for (int i = 0; i < kHeld; ++i) {
                    held.push_back(pool.GetOne());
                    EXPECT_EQ(held.back()->value, 0);
                    // t + 1 is never zero, not even for the first thread, so an object that
                    // skipped its reset on return would trip the check above in whichever thread
                    // gets it next.
                    held.back()->value = t + 1;
                }
                for (auto& item : held) pool.ReturnOne(item);
            }
        });
    }
    // The count and the idle stack are examined only after all workers have finished.
    for (auto& thread : threads) thread.join();

    // Every object made is idle again, exactly once.
    const int made = created.load();
    // An object is made only when none is idle, and at most 8 * 3 = 24 are held at once, so 24 is
    // the ceiling however the threads interleave.
    EXPECT_LE(made, kThreads * kHeld);
    std::vector<GenericPool<Record>::Item> idle;
    std::set<Record*> distinct;
    // Taking out exactly as many as were made and keeping them all in idle shows a duplicate as a
    // smaller set and a lost object as an extra creation.
    for (int i = 0; i < made; ++i) {
        idle.push_back(pool.GetOne());
        distinct.insert(idle.back().get());
    }
    EXPECT_EQ(static_cast<int>(distinct.size()), made);
    EXPECT_EQ(created.load(), made) << "all came from the idle stack";
    pool.GetOne();
    EXPECT_EQ(created.load(), made + 1) << "nothing more was idle";
}

TEST(ListPool, NewListsHaveTheCapacityAndReturnedListsAreEmptied) {
    ListPool<std::string> pool(64, 32);
    auto list = pool.GetOne();
    EXPECT_TRUE(list->empty());
    // A lower bound, because a vector may reserve more than it was asked for.
    EXPECT_GE(list->capacity(), 64u);
    list->assign({"a", "b"});
    pool.ReturnOne(list);
    auto again = pool.GetOne();
    EXPECT_EQ(again, list);
    EXPECT_TRUE(again->empty());
}

TEST(ListPool, GetCopyOfNullIsEmptyAndOfAListHoldsItsItemsInOrder) {
    ListPool<int> pool(4, 2);
    EXPECT_TRUE(pool.GetCopyOf(nullptr)->empty());
    const std::vector<int> source{3, 1, 2};
    auto copy = pool.GetCopyOf(source);
    EXPECT_EQ(*copy, source);
    // The copy needs its own storage, otherwise changes to it would reach the source.
    EXPECT_NE(copy.get(), &source);
}

TEST(DictPool, ReturnedDictionariesAreClearedAndCopiesKeepPresentKeys) {
    // std::map has no reserve, so the pool must also accept map types that cannot take a capacity.
    DictPool<std::string, int, std::map<std::string, int>> pool(64, 32);
    auto dict = pool.GetOne();
    (*dict)["a"] = 1;
    pool.ReturnOne(dict);
    EXPECT_TRUE(pool.GetOne()->empty());

    const std::map<std::string, int> source{{"a", 1}, {"b", 2}};
    auto copy = pool.GetCopyOf(source);
    EXPECT_EQ(*copy, source);
    EXPECT_TRUE(pool.GetCopyOf(nullptr)->empty());

    DictPool<std::string, int> hashed(8, 1);
    const std::unordered_map<std::string, int> hashedSource(source.begin(), source.end());
    // Unordered maps compare by content, so differing bucket orders do not matter here.
    EXPECT_EQ(*hashed.GetCopyOf(hashedSource), hashedSource);
}

TEST(PoolingVersion, IsTheReleasedVersion) { EXPECT_STREQ(Quorim::PoolingVersion::Version, "3.1.2"); }

}  // namespace
