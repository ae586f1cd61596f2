/*
 * Drives the local key-value store from outside: a test sets values, then reads them back through
 * the getters, through a restarted store, or straight from the stored files and the engine
 * preferences. Numbers, flags and short strings land in the preferences, while file strings,
 * objects and dictionaries get one file per key, and memory copies can answer before either is
 * read. Save writes at once; SaveInGroup collects requests until the main queue runs, then a
 * writer thread takes them. Tests of grouped saves therefore keep the order set, SaveInGroup,
 * RunPending, WaitForGroups. Reload and ForgetForTests drop process-wide state, so that what
 * follows comes from disk.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

#include "data/local/store_journal.h"
#include "data/local/type_extensions.h"
#include "platform/engine/atomic_file.h"
#include "platform/runtime/main_thread_queue.h"
#include "local_store_fixture.h"
#include "support/writer_gate.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/transform.h"

namespace Quorim::StoreTests {
namespace {

using DataCacheLocalNS::Duration;
using DataCacheLocalNS::TIME_UNIT;
using engine::Preferences;
using TownCounts = std::map<Town, int>;
using Store = DataCacheLocalNS::DataCacheLocal;

// The second half reads through the store that Restart returns, so a value that had stayed only in
// the first store's memory would come back as a default and fail here.
TEST_F(LocalStoreTest, EveryValueKindSurvivesARestart) {
    Store& s = Start();
    auto wallet = std::make_shared<Wallet>();
    wallet->coins = 42;
    wallet->items = {"hat", "boots"};
    s.SetInt("int", -7);
    s.SetBool("bool", true);
    s.SetFloat("float", 2.5f);
    // The lowest 64-bit value has no positive counterpart, so a reader that parses the digits
    // first and negates afterwards would overflow on it.
    s.SetLong("long", std::numeric_limits<std::int64_t>::min());
    s.SetString("string", "plain text");
    // The line break and the non-ASCII letters would show any line-wise reading or recoding of
    // file texts.
    s.SetStringInFile("file", "long text\nwith lines and ünïcode");
    s.SetObject("record", Profile{"Ann", 12, {3, 1, 4}});
    // The last argument false leaves out the {"value":...} wrapper, and the reader has to pass
    // false as well to find the fields at the top level.
    s.SetObject("unwrapped", Profile{"Bob", 2, {}}, false);
    s.SetObject("wallet", wallet);
    s.SetObject("list", std::vector<std::string>{"a", "b"});
    s.SetDictionary("towns", TownCounts{{Town::Paris, 3}, {Town::Tokyo, 9}});

    Store& r = Restart();
    EXPECT_EQ(r.GetInt("int"), -7);
    EXPECT_TRUE(r.GetBool("bool"));
    // 2.5 has an exact binary form, so plain equality is right here; the text form in the
    // preferences must not round it.
    EXPECT_EQ(r.GetFloat("float"), 2.5f);
    EXPECT_EQ(r.GetLong("long"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(r.GetString("string"), "plain text");
    EXPECT_EQ(r.GetStringFromFile("file"), "long text\nwith lines and ünïcode");
    EXPECT_EQ(r.GetObject<Profile>("record"), (Profile{"Ann", 12, {3, 1, 4}}));
    EXPECT_EQ(r.GetObject<Profile>("unwrapped", {}, false), (Profile{"Bob", 2, {}}));
    // The restarted store builds a new Wallet, so the fields are compared and not the pointers.
    // The assertion comes first because the next lines dereference the result.
    auto back = r.GetObject<std::shared_ptr<Wallet>>("wallet");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->coins, 42);
    EXPECT_EQ(back->items, (std::vector<std::string>{"hat", "boots"}));
    EXPECT_EQ(r.GetObject<std::vector<std::string>>("list"), (std::vector<std::string>{"a", "b"}));
    auto towns = r.GetDictionary<Town, int>("towns");
    ASSERT_TRUE(towns);
    EXPECT_EQ(*towns, (TownCounts{{Town::Paris, 3}, {Town::Tokyo, 9}}));
}

// The steps share one store and build on each other: for key "i", storing 0 on an absent key
// reports true, 0 again false, and 5 true. Moving or dropping a step changes what later ones
// should report.
TEST_F(LocalStoreTest, TypedSettersReportWhetherTheStoredValueChanged) {
    Store& s = Start();
    // Written directly as text, so that SetInt later meets an entry of another kind. A read of it
    // as an integer with default 0 could look equal to the new 0, yet the setter must replace it
    // and report true.
    Preferences::SetString("other-kind", "text");
    struct Step {
        const char* what;
        std::function<bool()> set;
        bool changed;
    };
    // The lambdas hold the store by reference and run in the loop below, not while the table is
    // built, so the table's order is the order of the writes. An empty file string on an absent
    // key counts as unchanged, unlike 0, false and 0.0, which are stored on first use.
    const std::vector<Step> steps = {
        {"0 on an absent key is stored", [&] { return s.SetInt("i", 0); }, true},
        {"0 again", [&] { return s.SetInt("i", 0); }, false},
        {"a new int", [&] { return s.SetInt("i", 5); }, true},
        {"0 over another kind", [&] { return s.SetInt("other-kind", 0); }, true},
        {"false on an absent key is stored", [&] { return s.SetBool("b", false); }, true},
        {"false again", [&] { return s.SetBool("b", false); }, false},
        {"true", [&] { return s.SetBool("b", true); }, true},
        {"0.0 on an absent key is stored", [&] { return s.SetFloat("f", 0.0f); }, true},
        {"0.0 again", [&] { return s.SetFloat("f", 0.0f); }, false},
        {"the smallest step", [&] { return s.SetFloat("f", std::numeric_limits<float>::denorm_min()); }, true},
        {"a long never read", [&] { return s.SetLong("l", 0); }, true},
        {"the same long", [&] { return s.SetLong("l", 0); }, false},
        {"an empty file string on an absent key", [&] { return s.SetStringInFile("t", ""); }, false},
        {"a file string", [&] { return s.SetStringInFile("t", "x"); }, true},
        {"the same file string", [&] { return s.SetStringInFile("t", "x"); }, false},
        {"an object", [&] { return s.SetObject("o", Profile{"A", 1, {}}); }, true},
        {"an equal object", [&] { return s.SetObject("o", Profile{"A", 1, {}}); }, false},
        {"a dictionary", [&] { return s.SetDictionary("d", TownCounts{{Town::Paris, 1}}); }, true},
        {"an equal dictionary", [&] { return s.SetDictionary("d", TownCounts{{Town::Paris, 1}}); }, false},
    };
    // The setter must run exactly once per step: a second call would find its own value already
    // stored and report false.
    for (const Step& step : steps) EXPECT_EQ(step.set(), step.changed) << step.what;
    EXPECT_EQ(s.GetInt("i", 9), 5);
    // Giving 9 as default tells a stored 0 from a missing entry.
    EXPECT_EQ(s.GetInt("other-kind", 9), 0);
    EXPECT_TRUE(s.HasDataKey("b"));
    // The smallest positive float was accepted as a change from 0.0, so the comparison is exact;
    // one with a tolerance would have dropped this write.
    EXPECT_EQ(s.GetFloat("f", 9.0f), std::numeric_limits<float>::denorm_min());

    // A long already stored but not read since the start is written again; one read first is compared.
    Store& r = Restart();
    EXPECT_TRUE(r.SetLong("l", 0));
    // Reading an absent key keeps the default 7 as the memory copy. Setting 7 then compares equal,
    // reports no change and writes nothing, which is why the preferences still lack the key
    // afterwards.
    EXPECT_EQ(r.GetLong("absent", 7), 7);
    EXPECT_FALSE(r.SetLong("absent", 7));
    EXPECT_FALSE(Preferences::HasKey("absent"));
}

// A shared pointer is kept as it is, not cloned, while the decision to write compares serialized
// text. Callers therefore share one mutable object with the store, and changing it does not by
// itself mark anything for saving.
TEST_F(LocalStoreTest, ObjectsHeldByPointerAreTheMemoryCopyItself) {
    Store& s = Start();
    auto wallet = std::make_shared<Wallet>();
    wallet->coins = 1;
    ASSERT_TRUE(s.SetObject("wallet", wallet));
    auto same = std::make_shared<Wallet>();
    same->coins = 1;
    EXPECT_FALSE(s.SetObject("wallet", same));  // equal text: the earlier copy stays
    // Both wallets have equal fields, so only comparing the pointers shows which of the two the
    // store holds.
    EXPECT_EQ(s.GetObject<std::shared_ptr<Wallet>>("wallet"), wallet);

    wallet->coins = 5;  // seen at once by readers, the file only at the next differing write
    EXPECT_EQ(s.GetObject<std::shared_ptr<Wallet>>("wallet")->coins, 5);
    s.Save();
    // Save writes the text made when SetObject ran and does not serialize the held object again,
    // so the file says 1 although readers already see 5. Another SetObject call is needed to store
    // the 5.
    EXPECT_EQ(FileText("wallet"), R"({"value":{"coins":1,"items":[]}})");
}

// The comparison is on raw text and not on parsed values, which makes member order, spacing,
// escaping and number form part of the stored format. A change that still parses can fail here.
TEST_F(LocalStoreTest, WrappedFormsAreWrittenByteForByte) {
    Store& s = Start();
    s.SetObject("list", std::vector<std::string>{"a", "b \"c\""});
    s.SetObject("record", Profile{"Ann", 3, {1, 2}});
    s.SetObject("plain", Profile{"Ann", 3, {1, 2}}, false);
    s.SetObject("number", 12);
    // Dictionaries are stored as two parallel lists joined by position, with enumeration keys as
    // numbers: Default is 1 and Paris is 3, so the file holds keys [1,3] and values [10,20].
    s.SetDictionary("towns", TownCounts{{Town::Default, 10}, {Town::Paris, 20}});
    s.SetDictionary("names", std::map<std::string, double>{{"x", 0.5}});
    s.Save();
    // The registry entry lists the six keys in the order of their first write, followed by the
    // count key that the save itself adds. Reordering the setters above changes this text.
    const std::map<std::string, std::string> expected = {
        {"list", R"({"value":["a","b \"c\""]})"},
        {"record", R"({"value":{"name":"Ann","level":3,"scores":[1,2]}})"},
        {"plain", R"({"name":"Ann","level":3,"scores":[1,2]})"},
        {"number", R"({"value":12})"},
        {"towns", R"({"keys":[1,3],"values":[10,20]})"},
        {"names", R"({"keys":["x"],"values":[0.5]})"},
        {"DataCache_Keys", R"({"value":["list","record","plain","number","towns","names","DATACACHE_KEYS_COUNT"]})"},
    };
    for (const auto& [key, text] : expected) EXPECT_EQ(FileText(key), text) << key;
}

// The registry decides what a later bulk deletion removes, so the test follows it through writes,
// a save, a restart and deletions.
TEST_F(LocalStoreTest, TheKeyRegistryListsWrittenKeysInOrder) {
    Store& s = Start();
    s.SetString("s", "");  // always registers
    s.SetInt("unchanged", 0);
    s.SetInt("unchanged", 0);
    s.SetStringInFile("same", "");  // no change: not registered
    // The static setters write without a running store and leave its registry alone, so these two
    // keys are missing from the list below and survive DeleteDataCache.
    Store::SetStringStatic("static", "x");
    Store::SetStringInFileStatic("static-file", "x");
    s.SetLong("l", 3);
    // "unchanged" was set twice but is listed once, at the place of its first write.
    EXPECT_EQ(s.GetSavedKeys(), (std::vector<std::string>{"s", "unchanged", "l"}));

    s.Save();  // the stored list is made before the registry registers itself
    EXPECT_EQ(FileText("DataCache_Keys"), R"({"value":["s","unchanged","l","DATACACHE_KEYS_COUNT"]})");
    // Only the list in memory has gained the registry's own key by now; the text just checked was
    // made earlier and lacks it.
    EXPECT_EQ(s.GetSavedKeys().back(), "DataCache_Keys");

    Store& r = Restart();
    // The restarted store takes over the stored list, so it has the count key but not
    // DataCache_Keys.
    EXPECT_EQ(r.GetSavedKeys(), (std::vector<std::string>{"s", "unchanged", "l", "DATACACHE_KEYS_COUNT"}));
    // The first call removes the value and its registry entry; the second finds nothing and
    // reports false.
    EXPECT_TRUE(r.DeleteKey("unchanged"));
    EXPECT_FALSE(r.DeleteKey("unchanged"));
    r.Save();
    EXPECT_EQ(FileText("DataCache_Keys"), R"({"value":["s","l","DATACACHE_KEYS_COUNT"]})");

    r.DeleteDataCache();  // registered keys go; static writes stay
    EXPECT_FALSE(r.HasDataKey("s"));
    EXPECT_FALSE(r.HasDataKey("l"));
    EXPECT_TRUE(r.HasDataKey("static"));
    EXPECT_TRUE(r.HasDataKey("static-file"));
    // Only the count hint that the quit's save writes is left.
    EXPECT_EQ(Restart().GetSavedKeys(), (std::vector<std::string>{"DATACACHE_KEYS_COUNT"}));
}

TEST_F(LocalStoreTest, DeletionAndPresence) {
    Store& s = Start();
    // The file is put there without the store's knowledge, so presence and deletion have to look
    // at the disk and not just at the registry or the memory copies.
    WriteFile("only-file", "text");
    EXPECT_TRUE(s.HasDataKey("only-file"));
    EXPECT_TRUE(s.DeleteKey("only-file"));
    EXPECT_FALSE(FileExists("only-file"));
    EXPECT_FALSE(s.DeleteKey("nowhere"));

    s.SetLong("held", 4);
    // The static deletion reaches the preferences entry alone, so HasKey says no while the getter
    // still gives 4.
    Store::DeleteKeyStatic("held");  // a running store's memory copy stays
    EXPECT_EQ(s.GetLong("held"), 4);
    EXPECT_FALSE(Preferences::HasKey("held"));
}

TEST_F(LocalStoreTest, AllDataGivesFilesAndPreferenceTexts) {
    Store& s = Start();
    s.SetInt("i", 3);
    s.SetFloat("f", 0.5f);
    s.SetString("s", "text");
    s.SetInt("gone", 1);
    // The entry is removed behind the store's back while its key stays registered. GetAllData then
    // still lists the key, with "0" in place of the stored 1, and does not leave it out.
    Preferences::DeleteKey("gone");
    s.SetStringInFile("file", "content");
    const auto all = s.GetAllData();
    const std::map<std::string, std::string> expected = {
        {"i", "3"}, {"f", "0.5"}, {"s", "text"}, {"gone", "0"}, {"file", "content"}};
    EXPECT_EQ(all, expected);  // the file is still pending: its memory copy answers
}

// An expiring value is alive strictly before its expiry and gone from that millisecond on. With a
// duration of 2000 ms the getters give the value at 1999 and the default at 2000.
TEST_F(LocalStoreTest, ExpiringValuesHonourTheirDuration) {
    Store& s = Start();
    struct Form {
        const char* what;
        std::function<void(const std::string&)> set;
    };
    // All four forms mean the same 2000 ms, so one pair of clock steps can test them together.
    // Each writes its own key, t0 to t3, by its place in the table.
    const std::vector<Form> forms = {
        {"unit count", [&](const std::string& k) { s.SetInt(k, 5, 2, TIME_UNIT::Seconds); }},
        {"Duration", [&](const std::string& k) { s.SetInt(k, 5, Duration(2, "seconds")); }},
        {"time span", [&](const std::string& k) { s.SetInt(k, 5, rt::TimeSpan::FromMilliseconds(2000)); }},
        {"milliseconds", [&](const std::string& k) { s.SetInt(k, 5, 2000.0); }},
    };
    for (std::size_t i = 0; i < forms.size(); ++i) forms[i].set("t" + std::to_string(i));
    s.SetString("str", "x", 2000.0);
    // A bare integer duration counts as milliseconds too: the object is still there at 1999 and
    // gone at 2000.
    s.SetObject("obj", Profile{"E", 1, {}}, 2000);
    s.SetDictionary("dict", TownCounts{{Town::Paris, 2}}, 2, TIME_UNIT::Seconds);
    s.SetBool("flag", true, Duration(2, TIME_UNIT::Seconds));
    s.SetLong("long", 8, 2000.0);
    s.SetFloat("float", 1.5f, 2000.0);

    // The last millisecond at which all the values are still valid.
    time_.AdvanceMs(1999);
    for (std::size_t i = 0; i < forms.size(); ++i) EXPECT_EQ(s.GetTemporaryInt("t" + std::to_string(i)), 5) << forms[i].what;
    EXPECT_EQ(s.GetTemporaryString("str"), "x");
    EXPECT_EQ(s.GetTemporaryObject<Profile>("obj").name, "E");
    EXPECT_TRUE((s.GetTemporaryDictionary<Town, int>("dict")));
    EXPECT_TRUE(s.GetTemporaryBool("flag"));
    EXPECT_EQ(s.GetTemporaryLong("long"), 8);
    EXPECT_EQ(s.GetTemporaryFloat("float"), 1.5f);

    time_.AdvanceMs(1);  // now at the expiry: expired
    // The default -1 differs from the stored 5 and from a plain 0, so it proves that the caller's
    // default came back.
    for (std::size_t i = 0; i < forms.size(); ++i) EXPECT_EQ(s.GetTemporaryInt("t" + std::to_string(i), -1), -1) << forms[i].what;
    EXPECT_EQ(s.GetTemporaryString("str", "def"), "def");
    EXPECT_EQ(s.GetTemporaryObject<Profile>("obj").name, "");
    EXPECT_FALSE((s.GetTemporaryDictionary<Town, int>("dict")));
    EXPECT_FALSE(s.GetTemporaryBool("flag"));
    EXPECT_EQ(s.GetTemporaryLong("long", -1), -1);
    EXPECT_EQ(s.GetTemporaryFloat("float", -1.0f), -1.0f);
    EXPECT_EQ(s.GetInt("t0"), 5);  // the plain getter ignores the expiry; nothing is deleted
    // The expiry is kept as a long under the key plus "_date". It was set to start + 2000, and the
    // clock has moved 1999 + 1 = 2000 ms, so it equals the present timestamp.
    EXPECT_EQ(s.GetLong("t0_date"), Store::GetTimeStamp());
}

// Expiry is now plus duration in 64-bit milliseconds, so durations that do not fit must end up at
// a limit and not wrap round to the other side of the clock.
TEST_F(LocalStoreTest, NegativeDurationsAreExpiredAndHugeOnesNeverExpire) {
    Store& s = Start();
    s.SetInt("past", 1, -1.0);
    // Far below the 64-bit range, yet it must simply count as expired. The log is checked before
    // the huge positive durations are set, because those do log an overflow.
    s.SetInt("far past", 1, -1e300);
    EXPECT_EQ(s.GetTemporaryInt("past", 9), 9);
    EXPECT_EQ(s.GetTemporaryInt("far past", 9), 9);
    EXPECT_FALSE(Logged("Overflow"));

    s.SetInt("forever", 1, 1e300);
    // NaN compares false with every number, so a range check can easily let it through. It is
    // treated like a too large duration and capped at the 64-bit maximum, as the stored expiry
    // shows at the end.
    s.SetInt("nan", 1, std::nan(""));
    EXPECT_TRUE(Logged("Overflow when trying to add"));
    EXPECT_TRUE(Logged("Capping at 9223372036854775807"));
    time_.Advance(3.0e8);
    EXPECT_EQ(s.GetTemporaryInt("forever", 9), 1);
    EXPECT_EQ(s.GetLong("nan_date"), std::numeric_limits<std::int64_t>::max());
}

TEST_F(LocalStoreTest, MalformedStoredTextGivesTheDefaultAndALogLine) {
    Store& s = Start();
    Preferences::SetString("bad-long", "12x");
    // One more than the largest 64-bit value 9223372036854775807: a number out of range counts as
    // malformed and gives the default instead of wrapping.
    Preferences::SetString("big-long", "9223372036854775808");
    EXPECT_EQ(s.GetLong("bad-long", 6), 6);
    EXPECT_EQ(s.GetLong("big-long", 6), 6);
    EXPECT_TRUE(Logged("Failed to parse long for key bad-long"));
    // Blanks around the number are accepted. The new text is seen without a restart because the
    // failed parse left no memory copy, unlike the object reads below.
    Preferences::SetString("bad-long", " -12 ");
    EXPECT_EQ(s.GetLong("bad-long", 6), -12);  // the default was not kept as memory copy

    // Three ways to fail: bytes that are no JSON, an object cut off inside a string, and valid
    // JSON whose top level is an array and not an object.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"garbage", "\x01\xff not json"}, {"truncated", R"({"value":{"name":"An)"}, {"array", "[1,2]"}};
    for (const auto& [key, text] : files) {
        WriteFile(key, text);
        // Cleared for each text, so that a line logged for an earlier one cannot satisfy the
        // check.
        log_.Clear();
        EXPECT_EQ(s.GetObject<Profile>(key, Profile{"default", 0, {}}).name, "default") << key;
        EXPECT_TRUE(Logged("Failed to parse json string " + text + ", reason : ")) << key;
        WriteFile(key, R"({"value":{"name":"fixed"}})");  // the default stays the memory copy
        // No default is passed here, so the name "default" can only come from the memory copy kept
        // at the first read; the corrected file goes unnoticed.
        EXPECT_EQ(s.GetObject<Profile>(key).name, "default") << key;
    }
    // Three keys but one value: pairs are made as far as both lists reach, so key 1 gets 10 while
    // keys 3 and 4 are dropped. The result is a usable dictionary and a log line, not a failure.
    WriteFile("short-values", R"({"keys":[1,3,4],"values":[10]})");
    auto partial = s.GetDictionary<Town, int>("short-values");
    ASSERT_TRUE(partial);
    EXPECT_EQ(*partial, (TownCounts{{Town::Default, 10}}));
    EXPECT_TRUE(Logged("values array is shorter"));
}

// Covers keys that cannot serve as file names as they stand, and one key whose file cannot be
// written. Neither may cost another key its value.
TEST_F(LocalStoreTest, BadKeysAndFoldersLoseNothingElse) {
    Store& s = Start();
    // A directory now sits at the path where the key "folder" would have its file, which makes
    // writing that one key fail for certain.
    std::filesystem::create_directories(FilePath("folder"));
    const std::vector<std::string> keys = {".", "..", "a/b", "back\\slash", "", "../escape"};
    // Each value contains its own key, so two keys mapped to the same file would show up as a
    // wrong text after the restart.
    for (const std::string& key : keys) EXPECT_TRUE(s.SetStringInFile(key, "v:" + key)) << key;
    s.SetStringInFile("good", "kept");
    s.SetStringInFile("folder", "cannot land");
    log_.Clear();
    s.Save();
    // The failure concerns this key alone: the save goes on, and "good" is found again after the
    // restart.
    EXPECT_TRUE(Logged("Failed to save key : folder. Will retry later."));
    EXPECT_EQ(s.GetStringFromFile("folder"), "cannot land");  // still pending, in memory

    Store& r = Restart();
    for (const std::string& key : keys) EXPECT_EQ(r.GetStringFromFile(key), "v:" + key) << key;
    EXPECT_EQ(r.GetStringFromFile("good"), "kept");
    log_.Clear();
    // The text existed only in the first store's memory and went with it. Reading now meets the
    // directory, logs the failure and gives the caller's default.
    EXPECT_EQ(r.GetStringFromFile("folder", "default"), "default");
    EXPECT_EQ(r.GetObject<Profile>("folder", Profile{"default", 0, {}}).name, "default");
    EXPECT_TRUE(Logged("Failed to read key : folder."));
    // Appended unchanged to the folder of the key files, "../escape" would name a file outside it.
    EXPECT_FALSE(std::filesystem::exists(folder_.File("escape")));
    for (const auto& name : Files::GetKeys()) EXPECT_EQ(name.find('/'), std::string::npos) << name;
}

// Writers on pool threads and the main thread set, list and save at the same moment. The checks
// wait until everything has finished, so they judge the final state and not any order between the
// threads.
TEST_F(LocalStoreTest, PoolThreadWritersAndTheMainThreadShareTheStore) {
    Store& s = Start();
    // Each writer makes three entries for each of its 50 keys: a file string, a long and an
    // object.
    constexpr int kWriters = 4, kKeys = 50;
    for (int w = 0; w < kWriters; ++w)
        rt::Pool().Post([&s, w] {
            for (int i = 0; i < kKeys; ++i) {
                const std::string key = "w" + std::to_string(w) + "-" + std::to_string(i);
                s.SetStringInFile(key, key);
                s.SetLong(key + "-n", i);
                s.SetObject(key + "-o", Profile{key, i, {}});
                // Each writer saves at i = 0 and i = 25, so saves run while other threads are
                // still adding keys.
                if (i % 25 == 0) s.Save();
            }
        });
    for (int i = 0; i < kKeys; ++i) {
        s.SetInt("main" + std::to_string(i), i);
        // The result is not needed; the call makes the main thread copy the key list while the
        // pool threads extend it.
        s.GetSavedKeys();
        if (i % 20 == 0) s.Save();
    }
    // The tasks hold the store by reference, so they must all have ended before Restart replaces
    // it.
    rt::Pool().WaitIdle();
    Store& r = Restart();
    // 4 * 50 * 3 = 600 keys from the writers, 50 from the main thread, and 2 of the registry's
    // own, DATACACHE_KEYS_COUNT and DataCache_Keys, gives 652. A key lost or listed twice changes
    // the sum.
    EXPECT_EQ(r.GetSavedKeys().size(), static_cast<std::size_t>(kWriters * kKeys * 3 + kKeys + 2));
    // Every seventh index is enough to check values, since the count above already covers all the
    // keys.
    for (int w = 0; w < kWriters; ++w)
        for (int i = 0; i < kKeys; i += 7) {
            const std::string key = "w" + std::to_string(w) + "-" + std::to_string(i);
            EXPECT_EQ(r.GetStringFromFile(key), key);
            EXPECT_EQ(r.GetLong(key + "-n"), i);
            EXPECT_EQ(r.GetObject<Profile>(key + "-o").level, i);
        }
}

TEST_F(LocalStoreTest, FocusLossAndQuitSaveEverything) {
    Store& s = Start();
    s.SetInt("i", 1);
    s.SetStringInFile("f", "text");
    world_->SetFocus(false);  // saves: registry, files and preferences, at once
    EXPECT_EQ(FileText("f"), "text");
    EXPECT_TRUE(FileExists("DataCache_Keys"));
    // Drops the preferences held in memory, so the 1 read next has to come from the file.
    engine::Preferences::Reload();
    EXPECT_EQ(s.GetInt("i"), 1);

    s.ResetService();  // detached: nothing happens on focus any more
    s.SetStringInFile("f", "after reset");
    // Focus has to be regained first, or losing it again would be no change to react to.
    world_->SetFocus(true);
    world_->SetFocus(false);
    EXPECT_EQ(FileText("f"), "text");
}

// Grouped saves: the requests of one pass of the main queue are made durable by one save on the
// writer thread (one journal sync, one preferences rewrite), whatever their number.
TEST_F(LocalStoreTest, GroupedSavesWriteTheChangesOfAFrameWithOneSave) {
    Store& s = Start();
    s.SetInt("warm", 1);
    s.SetStringInFile("warm", "text");
    // The cost of one ordinary save is measured and not written as a number, so the test states
    // only that five grouped requests cost as much as one save. Saving one preference and one file
    // text matches the mix used in the group.
    const std::uint64_t before = engine::AtomicFile::SyncCountForTests();
    s.Save();
    const std::uint64_t oneSave = engine::AtomicFile::SyncCountForTests() - before;
    // With a baseline of 0 the comparison below would also hold if nothing were written at all.
    ASSERT_GT(oneSave, 0u);

    const std::uint64_t start = engine::AtomicFile::SyncCountForTests();
    std::vector<rt::Task<void>> kept;
    for (int i = 0; i < 5; ++i) {
        s.SetInt("count", i + 1);
        s.SetStringInFile("event." + std::to_string(i), "recorded " + std::to_string(i));
        // Keeping the tasks lets the test check later that all five requests were completed by the
        // one shared save.
        kept.push_back(s.SaveInGroup());
        EXPECT_EQ(s.GetInt("count"), i + 1);  // seen at once, before any disk write
        EXPECT_EQ(s.GetStringFromFile("event." + std::to_string(i)), "recorded " + std::to_string(i));
    }
    rt::MainQueue().RunPending();  // the frame ends: its group goes to the writer
    // The syncs happen on the writer thread, so the counter may be read only after the writer has
    // finished.
    s.WaitForGroups();
    EXPECT_EQ(engine::AtomicFile::SyncCountForTests() - start, oneSave);
    for (const auto& k : kept) EXPECT_TRUE(k.IsCompletedSuccessfully());

    // What a new process reads once the writer has drained.
    store_.reset();
    engine::Preferences::Reload();
    // The journal's process-wide state would otherwise answer for the disk. Together with the
    // reload above, this makes the new store start from the files alone.
    DataCacheLocalNS::StoreJournal::ForgetForTests();
    Store& again = Start();
    EXPECT_EQ(again.GetInt("count"), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(again.GetStringFromFile("event." + std::to_string(i)), "recorded " + std::to_string(i));
    EXPECT_EQ(FileText("event.4"), "recorded 4");
}

// A frame clock waits for a group only once it is handed over and only when something awaits it;
// then until the awaiting continuation is posted, however long the disk holds the writer.
TEST_F(LocalStoreTest, AFrameClockWaitsOnlyForAwaitedGroupsHandedOver) {
    Store& s = Start();
    // Without a path filter the gate stops the writer at its first write, so "handed over but not
    // yet on disk" becomes a lasting state that can be checked without a race.
    test_support::WriterGate gate;
    s.SetInt("count", 1);
    s.RequestSaveInGroup();
    rt::MainQueue().RunPending();  // handed over, and held at its first write
    // The timeout 0 only asks and does not wait. RequestSaveInGroup gives no task to await, so the
    // held group does not count and the answer is true.
    EXPECT_TRUE(Store::WaitForAwaitedGroups(0));

    s.SetInt("count", 2);
    rt::Task<void> kept = s.SaveInGroup();
    EXPECT_TRUE(Store::WaitForAwaitedGroups(0));  // still in this frame's group
    rt::MainQueue().RunPending();
    // The second group is now both handed over and awaited, while the gate still holds the writer,
    // so the clock would have to wait.
    EXPECT_FALSE(Store::WaitForAwaitedGroups(0));
    EXPECT_FALSE(kept.IsCompleted());

    // The gate must open before the wait below, which could otherwise only run out its time.
    gate.Open();
    EXPECT_TRUE(Store::WaitForAwaitedGroups(60));
    EXPECT_TRUE(kept.IsCompletedSuccessfully());
    // An awaited group is released before its preferences are rewritten, so this longer wait is
    // needed before the count is read from disk.
    s.WaitForGroups();
    engine::Preferences::Reload();
    EXPECT_EQ(engine::Preferences::GetInt("count"), 2);
}

// An integer set again goes into the registry whenever the registry no longer holds it, even
// though the preferences entry is the one a registered set left: after the registry is read again
// from disk without it, and in another store sharing the preferences.
TEST_F(LocalStoreTest, AnIntegerSetAgainIsRegisteredWheneverTheRegistryLacksIt) {
    // Asks the store's own list, because finding the value in the preferences would not show that
    // the key is registered.
    const auto registered = [](Store& store, const std::string& key) {
        const std::vector<std::string> keys = store.GetSavedKeys();
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    Store& s = Start();
    s.SetInt("count", 1);
    ASSERT_TRUE(registered(s, "count"));

    s.ResetService();  // the registry was never saved: read again, it lacks the key
    // A reset store has to be started again before use; this is where the stored registry is read
    // back.
    ASSERT_TRUE(s.AsyncInit().IsCompletedSuccessfully());
    ASSERT_FALSE(registered(s, "count"));
    EXPECT_TRUE(s.SetInt("count", 2));
    EXPECT_TRUE(registered(s, "count"));

    // A second store has its own registry but the same preferences, so it meets the entry that the
    // first one left and must still register the key for itself.
    Store other;
    ASSERT_TRUE(other.AsyncInit().IsCompletedSuccessfully());
    EXPECT_TRUE(other.SetInt("count", 3));
    EXPECT_TRUE(registered(other, "count"));
    EXPECT_TRUE(s.SetInt("count", 4));  // its mark was replaced by the other store's
    EXPECT_TRUE(registered(s, "count"));
    other.ResetService();
}

// What awaits a group (a batch about to go out) goes on once the group's texts are in the synced
// journal; the group's preferences rewrite follows without holding it.
TEST_F(LocalStoreTest, AnAwaitedGroupGoesOnOnceItsTextsAreSynced) {
    Store& s = Start();
    const std::string preferences = engine::Preferences::FilePath();
    // Only writes to the preferences file are held, so the journal's writes and sync go through
    // and the two stages of a group can be told apart.
    test_support::WriterGate gate([&](const std::string& path) { return path == preferences; });
    s.SetInt("count", 1);
    s.SetStringInFile("batch", "kept");
    rt::Task<void> kept = s.SaveInGroup();
    rt::MainQueue().RunPending();
    // Returns while the gate is still closed, so it did not wait for the preferences rewrite.
    ASSERT_TRUE(Store::WaitForAwaitedGroups(60));
    EXPECT_TRUE(kept.IsCompletedSuccessfully());
    engine::Preferences::Reload();
    // The reload has thrown away the 1 in memory, and -1 shows that the file lacks it. The held
    // rewrite still brings 1 later, so it carries its own copy of the values.
    EXPECT_EQ(engine::Preferences::GetInt("count", -1), -1);  // the rewrite is still held

    gate.Open();
    s.WaitForGroups();
    engine::Preferences::Reload();
    EXPECT_EQ(engine::Preferences::GetInt("count"), 1);
    store_.reset();
    // Forgetting the journal makes the next start read it from disk, as a new process would.
    DataCacheLocalNS::StoreJournal::ForgetForTests();
    EXPECT_EQ(Start().GetStringFromFile("batch"), "kept");
}

// Deleting a kept text (a batch the server answered) does not wait for the disk: no sync on the
// deleting thread, and a kill right after still finds it gone.
TEST_F(LocalStoreTest, ADeletionIsAppendedToTheJournalWithoutASync) {
    Store& s = Start();
    s.SetInt("count", 1);
    s.SetStringInFile("batch", "answered");
    s.SetStringInFile("other", "kept");
    // Makes both texts durable first, so the deletion has something on disk to undo.
    s.Save();
    s.SetInt("count", 2);  // a preference waiting for its group is not this deletion's to write
    const std::uint64_t before = engine::AtomicFile::SyncCountForTests();
    EXPECT_TRUE(s.DeleteKey("batch"));
    // The deletion is handed to the system without forcing it to the disk. That outlives the end
    // of the process, though a loss of power could still bring the text back.
    EXPECT_EQ(engine::AtomicFile::SyncCountForTests(), before);

    DataCacheLocalNS::StoreJournal::ForgetForTests();  // a new process beside the killed one
    // Reads through the file layer alone, so no memory copy of the running store can answer.
    Files files(false);
    EXPECT_EQ(files.GetString("batch", "none"), "none");
    EXPECT_EQ(files.GetString("other"), "kept");
}

// A kill before the writer ran loses that group only: the groups written before stay whole, and
// neither the preferences file nor the journal is damaged. A reset or a quit writes the group.
TEST_F(LocalStoreTest, AKillBeforeTheWriterLosesAtMostTheLastGroup) {
    Store& s = Start();
    s.SetInt("count", 1);
    s.SetStringInFile("batch", "first");
    // This first group runs its whole way, through the queue and the writer, and is the state the
    // kill must leave behind.
    s.SaveInGroup();
    rt::MainQueue().RunPending();
    s.WaitForGroups();
    s.SetInt("count", 2);
    s.SetStringInFile("batch", "second");
    // The main queue is not run after this, so the second group is never handed to the writer and
    // nothing of it may be found below.
    s.SaveInGroup();  // the frame has not ended: the kill comes first

    engine::Preferences::Reload();  // a new process beside the killed one
    DataCacheLocalNS::StoreJournal::ForgetForTests();
    EXPECT_EQ(engine::Preferences::GetInt("count"), 1);
    // Neither a .corrupt file beside the preferences nor a "Failed" line in the log may appear:
    // the files left behind have to be readable as they are.
    EXPECT_FALSE(std::filesystem::exists(engine::Preferences::FilePath() + ".corrupt"));
    {
        Files files(false);
        EXPECT_EQ(files.GetString("batch"), "first");
    }
    EXPECT_FALSE(Logged("Failed"));

}

// Every group asked for is written before a reset, a quit or the store's end returns.
TEST_F(LocalStoreTest, AResetAQuitAndTheEndWriteThePendingGroup) {
    // Without the reload, GetInt would answer from memory and every check would pass before
    // anything was written. The counts 1, 2 and 3 tell which of the three endings did the writing.
    const auto onDisk = [&] {
        engine::Preferences::Reload();
        return engine::Preferences::GetInt("count");
    };
    Store& s = Start();
    s.SetInt("count", 1);
    s.SetStringInFile("batch", "first");
    s.SaveInGroup();
    // The main queue has not run, so the reset itself has to hand over the open group and wait for
    // it.
    s.ResetService();
    EXPECT_EQ(onDisk(), 1);
    EXPECT_EQ(FileText("batch"), "first");

    ASSERT_TRUE(s.AsyncInit().IsCompletedSuccessfully());
    s.SetInt("count", 2);
    s.SaveInGroup();
    // Quitting follows the same rule, again with the group still open.
    world_->Quit();
    EXPECT_EQ(onDisk(), 2);

    s.SetInt("count", 3);
    s.SaveInGroup();
    // The store still accepts a set and a grouped save after the quit, and its destructor must
    // write that group before it returns.
    store_.reset();
    EXPECT_EQ(onDisk(), 3);
}

// The text is set without any save, so it survives only if resetting or starting again sees to it.
// Both the getter and the file must have it afterwards.
TEST_F(LocalStoreTest, ASecondStartReadsWhatTheFirstStillHeldBack) {
    Store& s = Start();
    s.SetStringInFile("k", "pending");
    s.ResetService();
    ASSERT_TRUE(s.AsyncInit().IsCompletedSuccessfully());
    EXPECT_EQ(s.GetStringFromFile("k"), "pending");
    EXPECT_EQ(FileText("k"), "pending");
}

TEST_F(LocalStoreTest, ClearingStaticallyRemovesEverythingOrTheOldRegistrysKeys) {
    // The older form of the registry sits in the preferences and names "a" and "b", of which one
    // is a preference and the other a file. "c" and "d" are not listed.
    Preferences::SetString("DataCache_Keys", R"({"value":["a","b"]})");
    Preferences::SetString("a", "1");
    Preferences::SetString("c", "3");
    Files::SetStringStatic("b", "2");
    Files::SetStringStatic("d", "4");
    // Removes what the registry lists, in both places, and then the registry entry itself, so "c"
    // and "d" stay.
    Store::ClearAllQuorimData();
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_FALSE(Preferences::HasKey("DataCache_Keys"));
    EXPECT_EQ(Files::GetKeys(), (std::vector<std::string>{"d"}));
    EXPECT_TRUE(Preferences::HasKey("c"));

    // Goes without a registry and empties both the preferences and the files, taking the unlisted
    // "c" and "d" as well.
    Store::ClearAllLocalData();
    EXPECT_FALSE(Preferences::HasKey("c"));
    EXPECT_TRUE(Files::GetKeys().empty());
}

TEST(LocalStoreTypes, EngineSerializedTypes) {
    RegisterStoreTestTypes();
    engine::RegisterEngineTypes();
    using DataCacheLocalNS::TypeExtensions;
    struct Case {
        const char* what;
        const rt::TypeInfo& type;
        bool accepted;
    };
    // Containers are judged by their elements too: a list of lists of int passes, a list of
    // dictionaries does not, and an array of text passes while one of double does not.
    const std::vector<Case> cases = {
        {"list of lists of int", rt::TypeOf<std::vector<std::vector<int>>>(), true},
        {"enumeration", rt::TypeOf<Town>(), true},
        {"3D vector", rt::TypeOf<engine::Vector3>(), true},
        {"text array", rt::TypeOf<rt::Array<std::string>>(), true},
        {"component", rt::TypeOf<engine::Transform>(), true},
        {"dictionary", rt::TypeOf<std::map<std::string, int>>(), false},
        {"list of dictionaries", rt::TypeOf<std::vector<std::map<std::string, int>>>(), false},
        {"double array", rt::TypeOf<rt::Array<double>>(), false},
        {"plain class", rt::TypeOf<Store>(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(TypeExtensions::IsEngineSerialized(c.type), c.accepted) << c.what;
    EXPECT_TRUE(Store::IsSupportedType<Profile>());
    EXPECT_FALSE(Store::IsSupportedType<Store>());
}

// Durations compare by length and not by count, and unit names are read without regard to case.
TEST(LocalStoreTypes, DurationTextComparisonAndUnits) {
    engine::LogCapture log;
    EXPECT_EQ(Duration(3, TIME_UNIT::Days).ToString(), "3 Days");
    // 2 * 60 * 1000 = 120000 ms.
    EXPECT_EQ(Duration(2, "MINUTES").TotalMilliseconds(), 120000.0);
    // A month counts as 30 days: 30 * 86400000 = 2592000000 ms. That exceeds a 32-bit integer, so
    // the product must not be formed in one.
    EXPECT_EQ(Duration(1, "Months").TotalMilliseconds(), 2592000000.0);
    // An unknown unit name does not fail: it becomes Days, with the count kept and a log line as
    // the only sign.
    EXPECT_EQ(Duration(4, "fortnights").Unit(), TIME_UNIT::Days);
    EXPECT_TRUE(log.Contains("[Duration] Failed to parse fortnights into a TIME_UNIT, defaulting to Days"));
    // 59 seconds are 59000 ms against 60000, although 59 is the larger count; 60 seconds and 1
    // minute compare equal.
    EXPECT_LT(Duration(59, TIME_UNIT::Seconds).CompareTo(Duration(1, TIME_UNIT::Minutes)), 0);
    EXPECT_EQ(Duration(60, TIME_UNIT::Seconds).CompareTo(Duration(1, TIME_UNIT::Minutes)), 0);
    EXPECT_EQ(Duration(2, TIME_UNIT::Days).CompareTo(rt::ToValue(Duration::Day())), 1);
    // An empty value cannot be ordered against a duration, so it throws and does not sort first.
    EXPECT_THROW(Duration::Day().CompareTo(rt::Value()), rt::ArgumentException);
    EXPECT_FALSE(Duration(0, TIME_UNIT::Days).IsValid());
    EXPECT_EQ(Store::GetTimeStamp(2, TIME_UNIT::Seconds) - Store::GetTimeStamp(), 2000);
}

}  // namespace
}  // namespace Quorim::StoreTests
