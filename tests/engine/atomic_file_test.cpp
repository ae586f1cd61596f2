#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/atomic_file.h"
#include "support/temp_data_folder.h"

namespace {

class AtomicFileManyTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AtomicFile::SetBeforeRenameHookForTests(nullptr); }
    test_support::TempDataFolder folder;
};

TEST_F(AtomicFileManyTest, WritesEveryEntryAndReportsEachFailureApart) {
    std::filesystem::create_directories(folder.File("taken"));  // a folder where a file should go
    const auto errors = engine::AtomicFile::WriteMany({
        {folder.File("a"), "first"},
        {folder.File("taken"), "lost"},
        {folder.File("sub/b"), "second"},
    });
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_TRUE(errors[0].empty());
    EXPECT_FALSE(errors[1].empty());
    EXPECT_TRUE(errors[2].empty());
    EXPECT_EQ(engine::AtomicFile::Read(folder.File("a")), "first");
    EXPECT_EQ(engine::AtomicFile::Read(folder.File("sub/b")), "second");
}

TEST_F(AtomicFileManyTest, ACrashBetweenRenamesLeavesEachFileOldOrNew) {
    engine::AtomicFile::Write(folder.File("a"), "old a");
    engine::AtomicFile::Write(folder.File("b"), "old b");
    int renames = 0;
    engine::AtomicFile::SetBeforeRenameHookForTests([&](const std::string&) { return renames++ == 0; });
    engine::AtomicFile::WriteMany({{folder.File("a"), "new a"}, {folder.File("b"), "new b"}});
    EXPECT_EQ(engine::AtomicFile::Read(folder.File("a")), "new a");
    EXPECT_EQ(engine::AtomicFile::Read(folder.File("b")), "old b");
}

}  // namespace
