// The record of the calls into a stand-in: exact counts for as long as it lives, the arguments of
// a bounded window of the latest calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdk/firebase/firebase.h"
#include "platform/sdk/sdk_call_record.h"

namespace {

TEST(CallRecord, CountsEveryCallAndKeepsOnlyTheLatestWindow) {
    sdk::CallRecord record;
    const std::size_t calls = sdk::CallRecord::kWindow * 3 + 7;
    for (std::size_t i = 0; i < calls; ++i) record.Add(i % 2 ? "logEvent" : "setUserProperty", {std::to_string(i)});
    record.Add("start");

    EXPECT_EQ(record.Count("logEvent"), calls / 2);
    EXPECT_EQ(record.Count("setUserProperty"), calls - calls / 2);
    EXPECT_EQ(record.Count("start"), 1u);
    EXPECT_EQ(record.Count("never"), 0u);

    const auto kept = record.Calls();
    ASSERT_EQ(kept.size(), sdk::CallRecord::kWindow);
    EXPECT_EQ(kept.back().operation, "start");
    EXPECT_EQ(kept.front().args, std::vector<std::string>{std::to_string(calls + 1 - sdk::CallRecord::kWindow)});
    for (std::size_t i = 1; i + 1 < kept.size(); ++i)
        EXPECT_EQ(std::stoul(kept[i].args[0]), std::stoul(kept[i - 1].args[0]) + 1) << "call order at " << i;
    EXPECT_EQ(record.Operations().size(), kept.size());
    EXPECT_EQ(record.Of("start").size(), 1u);

    record.Clear();
    EXPECT_EQ(record.Count("logEvent"), 0u);
    EXPECT_TRUE(record.Calls().empty());
}

// The analytics stand-in's logged events: the latest window with their parameters, every one
// counted.
TEST(CallRecord, LoggedEventsKeepTheLatestWindow) {
    sdk::FirebaseAnalytics::ResetForTests();
    const std::size_t events = sdk::kRecentWindow + 9;
    for (std::size_t i = 0; i < events; ++i)
        sdk::FirebaseAnalytics::LogEvent("event_" + std::to_string(i), {sdk::Parameter("index", static_cast<double>(i))});
    const auto kept = sdk::FirebaseAnalytics::LoggedEvents();
    ASSERT_EQ(kept.size(), sdk::kRecentWindow);
    EXPECT_EQ(kept.front().name, "event_9");
    EXPECT_EQ(kept.back().name, "event_" + std::to_string(events - 1));
    EXPECT_EQ(sdk::FirebaseAnalytics::Record().Count("LogEvent"), events);
    sdk::FirebaseAnalytics::ResetForTests();
}

}  // namespace
