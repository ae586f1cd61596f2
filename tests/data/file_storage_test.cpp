#include <atomic>
#include <string>
#include <vector>

#include "data/local/preferences_to_file_storage.h"
#include "local_store_fixture.h"
#include "platform/engine/atomic_file.h"

namespace Quorim::StoreTests {
namespace {

using engine::AtomicFile;
using engine::Preferences;

// Counts the files written (each atomic write passes the hook once); can stop writes as a crash would.
class FileStorageTest : public LocalStoreTest {
protected:
    FileStorageTest() {
        AtomicFile::SetBeforeRenameHookForTests([this](const std::string&) {
            ++writes_;
            return !crash_.load();
        });
    }
    ~FileStorageTest() override { AtomicFile::SetBeforeRenameHookForTests(nullptr); }

    std::atomic<int> writes_{0};
    std::atomic<bool> crash_{false};
};

TEST_F(FileStorageTest, WritesWaitForAQuietHalfSecond) {
    Files files;
    files.SetString("k", "first");
    AdvanceMs(300);
    files.SetString("k", "second");  // restarts the wait
    AdvanceMs(499);
    EXPECT_EQ(writes_, 0);
    EXPECT_FALSE(FileExists("k"));
    EXPECT_EQ(files.GetString("k"), "second");
    AdvanceMs(1);
    EXPECT_EQ(writes_, 1);
    EXPECT_EQ(FileText("k"), "second");
    EXPECT_TRUE(files.PendingKeysForTests().empty());
    files.Flush();  // nothing pending: no file touched
    EXPECT_EQ(writes_, 1);
}

TEST_F(FileStorageTest, FocusChangesAndQuitWriteAtOnce) {
    struct Case {
        const char* what;
        std::function<void(engine::World&)> event;
    };
    const std::vector<Case> cases = {
        {"focus lost", [](engine::World& w) { w.SetFocus(false); }},
        {"focus gained", [](engine::World& w) { w.SetFocus(false), w.SetFocus(true); }},
        {"quit", [](engine::World& w) { w.Quit(); }},
    };
    for (const Case& c : cases) {
        NewWorld();
        writes_ = 0;
        Files files;
        files.SetString(c.what, "text");
        c.event(*world_);
        EXPECT_EQ(writes_, 1) << c.what;
        EXPECT_EQ(FileText(c.what), "text") << c.what;
        AdvanceMs(1000);  // the armed delay was cancelled
        EXPECT_EQ(writes_, 1) << c.what;
    }
}

TEST_F(FileStorageTest, ADisposedStorageStillWritesWhatItWasGiven) {
    {
        Files files;
        files.SetString("k", "v");
        files.Dispose();
        world_->SetFocus(false);
        EXPECT_FALSE(FileExists("k"));
    }
    AdvanceMs(500);
    EXPECT_EQ(FileText("k"), "v");
}

TEST_F(FileStorageTest, ACrashMidWriteLeavesThePreviousTextWhole) {
    Files::SetStringStatic("k", "version 1");
    Files files;
    files.SetString("k", "version 2");
    crash_ = true;
    files.Flush();
    crash_ = false;
    EXPECT_EQ(FileText("k"), "version 1");
    EXPECT_EQ(Files::GetKeys(), (std::vector<std::string>{"k"}));  // the stray temporary is no key
    const auto entries = [&] {
        return std::distance(std::filesystem::directory_iterator(folder_.File("DataCacheLocal")),
                             std::filesystem::directory_iterator());
    };
    EXPECT_EQ(entries(), 2);
    Files restarted;  // clears it away
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(restarted.GetString("k"), "version 1");
    EXPECT_EQ(restarted.GetAllData(), (std::map<std::string, std::string>{{"k", "version 1"}}));
}

TEST_F(FileStorageTest, AFailedWriteIsRetriedAndOthersGoAhead) {
    Files files;
    std::filesystem::create_directories(FilePath("blocked"));
    files.SetString("blocked", "x");
    files.SetString("fine", "y");
    files.Flush();
    EXPECT_EQ(FileText("fine"), "y");
    EXPECT_TRUE(Logged("Failed to save key : blocked. Will retry later."));
    EXPECT_EQ(files.PendingKeysForTests(), (std::vector<std::string>{"blocked"}));
    std::filesystem::remove(FilePath("blocked"));
    AdvanceMs(500);
    EXPECT_EQ(FileText("blocked"), "x");
    EXPECT_TRUE(files.PendingKeysForTests().empty());
}

TEST_F(FileStorageTest, DeletingAPendingKeyKeepsItDeleted) {
    Files files;
    files.SetString("k", "v");
    files.SetString("other", "w");
    files.DeleteKey("k");
    AdvanceMs(500);
    EXPECT_FALSE(FileExists("k"));
    EXPECT_FALSE(files.HasKey("k"));
    EXPECT_EQ(files.GetString("k", "default"), "default");
    files.DeleteAll();
    EXPECT_TRUE(Files::GetKeys().empty());
    EXPECT_FALSE(files.HasKey("other"));
}

TEST_F(FileStorageTest, KeysMapToSafeFileNames) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain.key", "plain.key"}, {"a/b", "a_b"},     {"w:x*y?z", "w_x_y_z"}, {"\"<>|", "____"},
        {"back\\slash", "back_slash"}, {".", "%2E"}, {"..", "%2E%2E"},      {"", "%00"},
        {"../up", ".._up"},
    };
    for (const auto& [key, name] : cases) EXPECT_EQ(Files::SanitizeKey(key), name) << key;

    Files files;
    files.SetString("a/b", "slash");
    files.SetString("", "empty");
    files.Flush();
    EXPECT_EQ(Files::GetKeys(), (std::vector<std::string>{"%00", "a_b"}));
    EXPECT_EQ(Files::GetStringStatic("a/b"), "slash");
    EXPECT_EQ(Files::GetStringStatic("a_b"), "slash");
    EXPECT_EQ(*Files::GetPathForKey("a/b"), FilePath("a_b"));
    EXPECT_FALSE(Files::GetPathForKey("missing"));
}

TEST_F(FileStorageTest, EmptyTextsReadAsMissingAfterARestart) {
    Files files;
    files.SetString("e", "");
    EXPECT_EQ(files.GetString("e", "default"), "");
    files.Flush();
    EXPECT_TRUE(FileExists("e"));
    Files restarted;
    EXPECT_EQ(restarted.GetString("e", "default"), "default");
    EXPECT_EQ(Files::GetStringStatic("e", "default"), "default");
}

TEST_F(FileStorageTest, MigrationCopiesOldStringsOnceThenSetsItsFlag) {
    Preferences::SetString("DataCache_Keys", R"({"value":["copied","has-file","empty","number","absent"]})");
    Preferences::SetString("copied", "old text");
    Preferences::SetString("has-file", "old");
    Preferences::SetString("empty", "");
    Preferences::SetInt("number", 4);
    Files::SetStringStatic("has-file", "file text");

    Store& s = Start();
    EXPECT_EQ(FileText("copied"), "old text");  // flushed by the migration itself
    EXPECT_EQ(s.GetStringFromFile("has-file"), "file text");
    EXPECT_FALSE(FileExists("empty"));
    EXPECT_FALSE(FileExists("number"));
    EXPECT_EQ(Preferences::GetInt("PlayerPrefsToFileStoragePatch2"), 0);  // something was copied

    Restart();
    EXPECT_EQ(Preferences::GetInt("PlayerPrefsToFileStoragePatch2"), 1);
    EXPECT_TRUE(Preferences::HasKey("copied"));  // old entries stay
    Preferences::SetString("copied", "changed later");
    Files::DeleteKeyStatic("copied");
    Restart();
    EXPECT_FALSE(FileExists("copied"));  // the flag stops any further copy
}

TEST_F(FileStorageTest, MigrationWithoutAnOldRegistrySetsTheFlagAtOnce) {
    Start();
    EXPECT_EQ(Preferences::GetInt("PlayerPrefsToFileStoragePatch2"), 1);
}

TEST_F(FileStorageTest, ARejectedOldRegistryFailsTheStart) {
    Preferences::SetString("DataCache_Keys", "{not json");
    store_ = std::make_unique<Store>();
    auto init = store_->AsyncInit();
    EXPECT_TRUE(init.IsFaulted());
}

}  // namespace
}  // namespace Quorim::StoreTests
