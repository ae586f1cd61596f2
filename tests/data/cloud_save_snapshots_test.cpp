// The cloud save's snapshot panel as the debug editor sees it: a component with its marks, named
// snapshots saved, listed and restored (the services reset and the first scene loads), refused
// names, snapshots shipped as text resources, and the two account-deletion commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/online/cloud/data_cache_debug.h"
#include "platform/engine/atomic_file.h"
#include "platform/engine/preferences.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "services/editor_flags/expose_attributes.h"
#include "services/editor_flags/in_game_editor.h"
#include "services/initializer/services_initializer.h"
#include "tests/data/cloud_save_fixture.h"

namespace cloud_test {
namespace {

namespace fs = std::filesystem;
using Quorim::DataCacheDebug;
using Quorim::ServiceStatus;

class SnapshotPanelTest : public CloudSaveFixture {
protected:
    // The resources root and the scene list belong to the process, so the old root is remembered
    // before it is replaced. The only scene in the list counts its loads and builds nothing.
    SnapshotPanelTest() : shipped_(fs::path(folder.path()) / "shipped") {
        previousRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(shipped_.string());
        engine::SceneManager::SetBuildList({{"First", "", [this](engine::World&) { ++firstSceneLoads; }}});
    }
    // The scene's callback captures this fixture, so the list is emptied before the fixture's
    // members go away.
    ~SnapshotPanelTest() override {
        engine::SceneManager::SetBuildList({});
        engine::Resources::SetRoot(previousRoot_);
    }

    // Each call makes a new object, and a new panel loads the snapshot list as it is created.
    // Calling it again therefore acts as a reload from disk. The caller does not own the pointer.
    DataCacheDebug* Panel() { return env.world().CreateGameObject("DataCacheDebug")->AddComponent<DataCacheDebug>(); }
    // The program's initializer, whose reset the restore and the account commands ask for.
    void WithInitializer() { env.world().CreateGameObject("Services")->AddComponent<Quorim::ServicesInitializer>(); }
    // Takes a resource name without its extension and adds ".txt". Binary mode keeps the text byte
    // for byte, which the exact comparisons of copied snapshots rely on.
    void Ship(const std::string& resource, const std::string& text) {
        fs::create_directories((shipped_ / resource).parent_path());
        std::ofstream(shipped_ / (resource + ".txt"), std::ios::binary) << text;
    }
    std::string Saved(const std::string& name) { return engine::AtomicFile::Read(folder.File(name + ".txt")).value_or("<none>"); }

    fs::path shipped_;
    std::string previousRoot_;
    // Tells a restore or command that restarted the game from one that was refused or only reset
    // the services.
    int firstSceneLoads = 0;
};

TEST_F(SnapshotPanelTest, IsAnEditorComponentMadeOnlyWhereTheEditorExists) {
    // A precondition: where the in-game editor is available, the check below that no panel exists
    // after a start would not apply.
    ASSERT_FALSE(Quorim::InGameEditor::IsAvailable);
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    EXPECT_EQ(engine::GameObject::Find("DataCacheDebug"), nullptr);

    const rt::TypeInfo& type = rt::TypeOf<DataCacheDebug>();
    EXPECT_NE(type.GetAttribute<Quorim::ExposeClassAttribute>(), nullptr);
    // Fields are found by string, so these must match the registered spellings exactly.
    for (const char* field : {"NewSnapshotName", "SelectedSnapsot"}) {
        const rt::FieldInfo* info = type.GetField(field, rt::BindingFlags::Instance | rt::BindingFlags::Public);
        ASSERT_NE(info, nullptr) << field;
        EXPECT_NE(info->GetAttribute<Quorim::ExposeFieldAttribute>(), nullptr) << field;
    }
    std::vector<std::string> commands;
    for (const rt::MethodInfo* method : type.GetMethods(rt::BindingFlags::Instance | rt::BindingFlags::Public))
        if (method->GetAttribute<Quorim::ExposeMethodAttribute>()) commands.push_back(method->Name());
    // The comparison covers the order as well, so moving a command in the registration fails here.
    // DeleteCurrentAccount can be called from code but is not among the exposed commands.
    EXPECT_EQ(commands, (std::vector<std::string>{"DeleteCurrentAccountAndRestart", "RefreshSavedSnapshots", "ResetSavedSnapshots",
                                                  "SaveSnapshot", "RestoreSelectedSnapshot", "DeleteSelectedSnapshot"}));

    // Inside the engine's editor the panel makes the editor's names resource when it is missing.
    const fs::path editorNames = shipped_ / "DataCache" / "DataCacheSnapshotSaves.txt";
    Panel();
    EXPECT_FALSE(fs::exists(editorNames));
    // The flag is process-wide, so it is put back as soon as the panel has been made.
    engine::Application::SetIsEditor(true);
    Panel();
    engine::Application::SetIsEditor(false);
    // An existing empty file reads as "", while a missing one would give nullopt and fail the
    // comparison.
    EXPECT_EQ(engine::AtomicFile::Read(editorNames.string()), "");
}

TEST_F(SnapshotPanelTest, SavesListsAndRestoresWithARestart) {
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    WithInitializer();
    const std::string token = Quorim::PlayerSession::GetToken();
    cache->SetInt("stage", 3, false);
    DataCacheDebug* panel = Panel();
    EXPECT_TRUE(panel->GetSnapshots().empty());
    panel->NewSnapshotName = "before";
    ASSERT_TRUE(panel->SaveSnapshot());
    EXPECT_EQ(panel->NewSnapshotName, "NewSnapshotName");
    EXPECT_EQ(Saved("before").find(token), std::string::npos);  // no login in the file
    // The suggested names run on: NewSnapshotName, then NewSnapshotName1, NewSnapshotName12.
    ASSERT_TRUE(panel->SaveSnapshot());
    EXPECT_EQ(panel->NewSnapshotName, "NewSnapshotName1");
    ASSERT_TRUE(panel->SaveSnapshot());
    // The suggestion appends to the name just saved: this is "NewSnapshotName1" followed by a 2,
    // not a twelfth snapshot.
    EXPECT_EQ(panel->NewSnapshotName, "NewSnapshotName12");
    panel->NewSnapshotName = "before";
    cache->SetInt("stage", 4, false);
    ASSERT_TRUE(panel->SaveSnapshot());  // overwrites, one entry
    // Saving "before" again keeps its first place in the list.
    EXPECT_EQ(panel->GetSnapshots(), (std::vector<std::string>{"before", "NewSnapshotName", "NewSnapshotName1"}));
    // The names are stored in one line separated by colons, which is why a name containing a colon
    // must be refused.
    EXPECT_EQ(Saved(DataCacheDebug::SaveNamesFile), "before:NewSnapshotName:NewSnapshotName1");

    panel->SelectedSnapsot = "missing";
    EXPECT_FALSE(panel->RestoreSelectedSnapshot());
    EXPECT_TRUE(env.log().Contains("Snapshot file not found at " + folder.File("missing.txt")));
    // A restore that finds no file stops before the reset and the scene load.
    EXPECT_EQ(firstSceneLoads, 0);

    // Three values tell the sources apart: 3 was in the first save of "before", 4 in the
    // overwriting one, and 9 is only the current state. Reading 4 after the restore proves that
    // the latest file was used.
    cache->SetInt("stage", 9, false);
    panel->SelectedSnapsot = "before";
    // Must be true beforehand, or finding it false after the restore would not show a reset.
    ASSERT_TRUE(cache->WasAbleToFetchData);
    ASSERT_TRUE(panel->RestoreSelectedSnapshot());
    EXPECT_EQ(cache->GetInt("stage"), 4);
    // The snapshot holds no login, so the restore has to carry the current one over; otherwise the
    // player would be signed out.
    EXPECT_EQ(Quorim::PlayerSession::GetToken(), token);
    EXPECT_FALSE(cache->WasAbleToFetchData);  // the services were reset
    EXPECT_EQ(firstSceneLoads, 1);
    // The restored text is also kept under SNAPSHOT_FILE, unchanged.
    EXPECT_EQ(engine::AtomicFile::Read(folder.File(DataCache::SNAPSHOT_FILE)), Saved("before"));

    // A name deleted by hand is dropped at the next load; the delete command removes file and name.
    fs::remove(folder.File("NewSnapshotName.txt"));
    DataCacheDebug* reloaded = Panel();
    EXPECT_EQ(reloaded->GetSnapshots(), (std::vector<std::string>{"before", "NewSnapshotName1"}));
    reloaded->SelectedSnapsot = "before";
    reloaded->DeleteSelectedSnapshot();
    EXPECT_FALSE(fs::exists(folder.File("before.txt")));
    EXPECT_EQ(Saved(DataCacheDebug::SaveNamesFile), "NewSnapshotName1");
}

TEST_F(SnapshotPanelTest, NamesThatWouldLeaveTheFolderOrBreakTheListAreRefused) {
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    WithInitializer();
    DataCacheDebug* panel = Panel();
    // Where "../escape" with ".txt" added would land, one level above the data folder.
    const fs::path outside = fs::path(folder.path()).parent_path() / "escape.txt";
    // Covers both kinds of path separator, the list's own colon, the parent folder, an empty name
    // and the names file itself, which a snapshot of that name would overwrite.
    for (const char* bad : {"../escape", "a/b", "a\\b", "a:b", "..", "", DataCacheDebug::SaveNamesFile}) {
        SCOPED_TRACE(bad);
        panel->NewSnapshotName = bad;
        EXPECT_FALSE(panel->SaveSnapshot());
        // A refused name stays in the field, whereas a successful save replaces it with a
        // suggestion.
        EXPECT_EQ(panel->NewSnapshotName, bad);
        panel->SelectedSnapsot = bad;
        EXPECT_FALSE(panel->RestoreSelectedSnapshot());
        // Returns nothing to check; its refusal shows below, where the names file still exists
        // although it was itself selected for deletion.
        panel->DeleteSelectedSnapshot();
    }
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_TRUE(fs::exists(folder.File(std::string(DataCacheDebug::SaveNamesFile) + ".txt")));
    EXPECT_TRUE(panel->GetSnapshots().empty());
    EXPECT_EQ(firstSceneLoads, 0);
    // A names file edited by hand cannot bring such a name in either.
    std::ofstream(outside) << "{}";
    // The file outside was created first on purpose. Listed names without a file are dropped
    // anyway, so only an existing target shows that "../escape" is refused for its form.
    engine::AtomicFile::Write(folder.File(std::string(DataCacheDebug::SaveNamesFile) + ".txt"), "../escape:a/b");
    panel->LoadSavedSnapshots(false);
    EXPECT_TRUE(panel->GetSnapshots().empty());
    // It lies outside the test's data folder, so it is removed by hand.
    fs::remove(outside);
}

// Both names resources exist here and only the first is used; the next test ships SaveNamesFile
// alone, and it is read then.
TEST_F(SnapshotPanelTest, TheListTheEditorWritesIsTheShippedList) {
    Ship("DataCache/DataCacheSnapshotSaves", "FromEditor");
    Ship("DataCache/SaveNamesFile", "Other");
    Ship("DataCache/FromEditor", R"({"items":[]})");
    // "Other" gets a real snapshot, so its absence from the list comes from the choice of names
    // resource and not from a missing text.
    Ship("DataCache/Other", R"({"items":[]})");
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    EXPECT_EQ(Panel()->GetSnapshots(), (std::vector<std::string>{"FromEditor"}));
}

TEST_F(SnapshotPanelTest, ShippedSnapshotsAreCopiedInOnceUnlessRefreshed) {
    // Four entries leave one: "Gone" has no text, "../Outside" is refused, and the last "Rich" is
    // a duplicate once its line break is dropped.
    Ship("DataCache/SaveNamesFile", "Rich:Gone:../Outside:Rich\n");
    Ship("DataCache/Rich", R"({"items":[{"data_key":"coins","data":"900"}]})");
    // Shipped for real, so that the name, not a missing resource, is what keeps it out.
    Ship("DataCache/../Outside", R"({"items":[]})");  // "Gone" has no resource
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    WithInitializer();
    DataCacheDebug* panel = Panel();
    EXPECT_EQ(panel->GetSnapshots(), (std::vector<std::string>{"Rich"}));
    EXPECT_EQ(Saved("Rich"), R"({"items":[{"data_key":"coins","data":"900"}]})");
    EXPECT_FALSE(fs::exists(folder.File("Outside.txt")));
    EXPECT_TRUE(env.log().Contains("Shipped snapshot name refused: \"../Outside\""));

    // A copy changed on the device stays until a refresh replaces it; own snapshots stay listed.
    engine::AtomicFile::Write(folder.File("Rich.txt"), R"({"items":[{"data_key":"coins","data":"1"}]})");
    panel->NewSnapshotName = "mine";
    ASSERT_TRUE(panel->SaveSnapshot());
    // Resetting drops the names file and lists the shipped names again, but leaves the snapshot
    // files: "Rich" keeps its edited "1", and "mine" can be listed again by writing its name back.
    panel->ResetSavedSnapshots();
    EXPECT_EQ(panel->GetSnapshots(), (std::vector<std::string>{"Rich"}));  // the names file went
    EXPECT_NE(Saved("Rich").find("\"1\""), std::string::npos);
    engine::AtomicFile::Write(folder.File(std::string(DataCacheDebug::SaveNamesFile) + ".txt"), "mine");
    panel->LoadSavedSnapshots(false);
    // Shipped names come first, then the device's own.
    EXPECT_EQ(panel->GetSnapshots(), (std::vector<std::string>{"Rich", "mine"}));
    // Unlike the reset, this copies the shipped text over the device's version, so "1" becomes
    // "900" again.
    panel->RefreshSavedSnapshots();
    EXPECT_NE(Saved("Rich").find("\"900\""), std::string::npos);

    panel->SelectedSnapsot = "Rich";
    ASSERT_TRUE(panel->RestoreSelectedSnapshot());
    EXPECT_EQ(cache->GetInt("coins"), 900);
}

TEST_F(SnapshotPanelTest, TheGamesShippedSnapshotsRestore) {
    // Replaces the root set by the constructor; the destructor still restores the one from before
    // the test.
    engine::Resources::SetRoot(std::string(QR_SOURCE_DIR) + "/resources");
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    DataCacheDebug* panel = Panel();  // no initializer here: the shipped one would start the game's services
    ASSERT_EQ(panel->GetSnapshots(), (std::vector<std::string>{"FreshPlayer", "FifthStage"}));
    panel->SelectedSnapsot = "FifthStage";
    ASSERT_TRUE(panel->RestoreSelectedSnapshot());
    // The default of -1 keeps a key missing from the snapshot from passing as a stored value.
    EXPECT_EQ(cache->GetInt("SaveCurrentStage", -1), 4);
    EXPECT_EQ(cache->GetInt("SaveCurrentCoins", -1), 250);
}

// The last two fields are separate because a command can reset the services without loading the
// first scene.
struct AccountCommand {
    const char* name;
    bool restart;          // DeleteCurrentAccountAndRestart, else DeleteCurrentAccount
    bool serverFails;
    bool expectReset;
    bool expectSceneLoad;
};

// Builds on the panel's fixture for its scene counter and its initializer.
class AccountCommandTest : public SnapshotPanelTest, public testing::WithParamInterface<AccountCommand> {};

TEST_P(AccountCommandTest, DeletesTheAccountAndResetsAsTheCommandSays) {
    const AccountCommand& c = GetParam();
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    WithInitializer();
    cache->SetInt("coins", 12, true, true);
    SettleUploads();
    ASSERT_TRUE(Remote("coins"));
    // Set after the upload and only for the DELETE route, so "coins" is on the server before the
    // deletion fails.
    if (c.serverFails) Server().Faults().Set("DELETE", "/players-data/bulk", {500, R"({"error":{"message":"down"}})", 0, false, -1});
    DataCacheDebug* panel = Panel();
    c.restart ? panel->DeleteCurrentAccountAndRestart() : panel->DeleteCurrentAccount();
    // Waits for either outcome, a reset or the logged failure, since each case produces at least
    // one of them. The second wait lets open transfers finish before the state is read.
    SettleUntil([&] { return !cache->WasAbleToFetchData || env.log().Contains("Failed to delete account | "); });
    SettleUntil([&] { return engine::WebRequest::TransfersInFlight() == 0; });
    EXPECT_EQ(!cache->WasAbleToFetchData, c.expectReset);
    EXPECT_EQ(firstSceneLoads, c.expectSceneLoad ? 1 : 0);
    EXPECT_EQ(Remote("coins").has_value(), c.serverFails);
    EXPECT_EQ(engine::Preferences::HasKey("coins"), c.serverFails);  // local data goes with the account
}

// A refused deletion keeps the data on both sides in either form. They differ in the reset:
// "restartRefused" changes nothing, while "deleteRefused" still resets the services. Only a
// successful restart loads the scene.
INSTANTIATE_TEST_SUITE_P(Commands, AccountCommandTest,
                         testing::Values(AccountCommand{"restart", true, false, true, true},
                                         AccountCommand{"restartRefused", true, true, false, false},
                                         AccountCommand{"delete", false, false, true, false},
                                         AccountCommand{"deleteRefused", false, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cloud_test
