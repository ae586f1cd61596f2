/*
 * Keeps snapshots of the local store as text files, with their names both in names_ and in a names
 * file. Awake rebuilds names_ from the shipped list and then the stored one; saving and deleting
 * change names_ first and then rewrite the file, so the two agree. Restoring hands a snapshot's
 * text to the cloud save, then resets the services and loads scene 0, so that the game starts
 * again on the restored values. Commands that need the cloud save look it up when invoked and stop
 * with a logged error if it has not started.
 */
#include "data/online/cloud/data_cache_debug.h"

#include <algorithm>
#include <filesystem>

#include "data/online/cloud/data_cache.h"
#include "foundation/tasks_extensions.h"
#include "platform/engine/application.h"
#include "platform/engine/atomic_file.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "services/core/services_manager.h"
#include "services/initializer/services_initializer.h"

namespace Quorim {
namespace {

namespace fs = std::filesystem;

// Checks nothing itself: a name must have passed IsValidName, or be the names file's own, before
// the path is used on a file. A name that is an absolute path would replace the data folder,
// because the "/" of fs::path drops its left side then.
std::string PathOf(const std::string& name) {
    return (fs::path(engine::Application::persistentDataPath()) / (name + ".txt")).string();
}

bool Holds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Names joined with ":"; a shipped file may end its line, so each name is trimmed.
std::vector<std::string> SplitNames(const std::string& text) {
    std::vector<std::string> names;
    size_t start = 0;
    // "<=" lets the piece after a final ":" be visited too; it is empty and dropped below. "a:
    // b\n:" gives "a" and "b", and an empty text gives no names after one pass.
    while (start <= text.size()) {
        size_t end = text.find(':', start);
        if (end == std::string::npos) end = text.size();
        std::string name = text.substr(start, end - start);
        const size_t first = name.find_first_not_of(" \t\r\n");
        const size_t last = name.find_last_not_of(" \t\r\n");
        if (first != std::string::npos) names.push_back(name.substr(first, last - first + 1));
        start = end + 1;
    }
    return names;
}

DataCache* CloudSave() {
    DataCache* cache = ServicesManager::Instance().GetService<DataCache>();
    if (!cache) engine::Debug::LogError("[DataCacheDebug] The cloud save has not started.");
    return cache;
}

void ResetAllServices() {
    if (ServicesInitializer* initializer = ServicesInitializer::Instance()) initializer->ResetAllServices();
}

void ResetAndLoadFirstScene() {
    ResetAllServices();
    engine::SceneManager::LoadScene(0);
}

// Runs without the panel: the reset it ends with destroys the panel's object.
rt::Task<void> DeleteAccount(bool restart) {
    DataCache* cache = CloudSave();
    if (!cache) co_return;
    const bool deleted = co_await cache->DeleteCurrentAccount(false);
    // Without a restart the services are reset whatever the deletion returned. With one, a failed
    // deletion leaves services and scene as they are, so the player stays in the running game.
    if (!restart) {
        ResetAllServices();
    } else if (deleted) {
        ResetAndLoadFirstScene();
    }
}

}  // namespace

// ":" is refused because it separates the names in the stored list: "a:b" would come back as "a"
// and "b".
bool DataCacheDebug::IsValidName(const std::string& name) {
    return !name.empty() && name != SaveNamesFile && name.find_first_of("/\\:") == std::string::npos &&
           name.find("..") == std::string::npos;
}

void DataCacheDebug::Awake() {
    if (engine::Application::isEditor()) {
        // This is the resource that LoadSavedSnapshots tries first. An empty one is a valid list
        // of no names, and an existing one is never overwritten here.
        const fs::path editorNames = fs::path(engine::Resources::Root()) / "DataCache" / (std::string(SaveNamesFile) + ".txt");
        if (!fs::exists(editorNames)) {
            fs::create_directories(editorNames.parent_path());
            engine::AtomicFile::Write(editorNames.string(), "");
        }
    }
    LoadSavedSnapshots(false);
}

void DataCacheDebug::WriteNames() {
    std::string text;
    for (const auto& name : names_) text += (text.empty() ? "" : ":") + name;
    engine::AtomicFile::Write(PathOf(SaveNamesFile), text);
}

void DataCacheDebug::LoadSavedSnapshots(bool forced) {
    const std::string namesPath = PathOf(SaveNamesFile);
    std::error_code ignored;
    // Dropping the names file makes the list restart from the shipped names. Snapshots saved by
    // hand leave the list, though their files stay in the folder.
    if (forced) fs::remove(namesPath, ignored);
    names_.clear();
    // The editor keeps the shipped list under the names file's own name; "SaveNamesFile" is read
    // when that one is absent.
    auto shipped = engine::Resources::LoadText(std::string(SnapshotResourceFolder) + SaveNamesFile);
    if (!shipped) shipped = engine::Resources::LoadText(SaveNamesResource);
    if (shipped) {
        for (const std::string& name : SplitNames(*shipped)) {
            if (!IsValidName(name)) {
                engine::Debug::LogError("[DataCacheDebug] Shipped snapshot name refused: \"" + name + "\"");
                continue;
            }
            const auto text = engine::Resources::LoadText(SnapshotResourceFolder + name);
            if (!text || Holds(names_, name)) continue;
            // Unless forced, a file already in the folder wins, so a snapshot saved under a
            // shipped name survives an ordinary load.
            if (forced || !fs::exists(PathOf(name))) engine::AtomicFile::Write(PathOf(name), *text);
            names_.push_back(name);
        }
    }
    // With no names file yet, the shipped names become its first content, and the merge below then
    // adds nothing.
    if (!fs::exists(namesPath)) WriteNames();
    // Stored names are appended after the shipped ones, and those without a file fall out. With
    // "b" shipped, "a:b:c" stored and no file for c, names_ goes from b to b, a, and the file is
    // rewritten as "b:a".
    for (const std::string& name : SplitNames(engine::AtomicFile::Read(namesPath).value_or(""))) {
        if (IsValidName(name) && fs::exists(PathOf(name)) && !Holds(names_, name)) names_.push_back(name);
    }
    WriteNames();
}

// Rebuilds the list without overwriting snapshot files, unlike RefreshSavedSnapshots, whose forced
// load also replaces the copies of shipped snapshots.
void DataCacheDebug::ResetSavedSnapshots() {
    std::error_code ignored;
    fs::remove(PathOf(SaveNamesFile), ignored);
    LoadSavedSnapshots(false);
}

bool DataCacheDebug::SaveSnapshot() {
    if (!IsValidName(NewSnapshotName)) {
        engine::Debug::LogError("[DataCacheDebug] Snapshot name refused: \"" + NewSnapshotName + "\"");
        return false;
    }
    DataCache* cache = CloudSave();
    if (!cache) return false;
    engine::AtomicFile::Write(PathOf(NewSnapshotName), cache->GetSnapshot());
    if (!Holds(names_, NewSnapshotName)) names_.push_back(NewSnapshotName);
    NewSnapshotName = "NewSnapshotName";
    // Proposes a free name for the next save. Each number is added to the previous try, so with
    // "NewSnapshotName" and "NewSnapshotName1" taken the next is "NewSnapshotName12".
    for (int counter = 1; Holds(names_, NewSnapshotName); ++counter) NewSnapshotName += std::to_string(counter);
    WriteNames();
    return true;
}

bool DataCacheDebug::RestoreSelectedSnapshot() {
    const std::string path = PathOf(SelectedSnapsot);
    // A refused name never reaches the disk; it takes the same path as a missing file, and the
    // path built above serves only the log line.
    const auto text = IsValidName(SelectedSnapsot) ? engine::AtomicFile::Read(path) : std::nullopt;
    if (!text) {
        engine::Debug::LogError("Snapshot file not found at " + path);
        return false;
    }
    DataCache* cache = CloudSave();
    if (!cache) return false;
    try {
        cache->ForceReloadFromSnapshot(*text);
    } catch (const std::exception& e) {
        engine::Debug::LogError("[DataCacheDebug] Snapshot " + SelectedSnapsot + " could not be restored: " + e.what());
        return false;
    }
    // Reached only after a restore that did not throw; on an exception the running services and
    // scene are kept.
    ResetAndLoadFirstScene();
    return true;
}

void DataCacheDebug::DeleteSelectedSnapshot() {
    if (!IsValidName(SelectedSnapsot)) return;
    std::error_code ignored;
    // A shipped snapshot deleted here returns with the next load, which copies it again when its
    // file is absent.
    fs::remove(PathOf(SelectedSnapsot), ignored);
    names_.erase(std::remove(names_.begin(), names_.end(), SelectedSnapsot), names_.end());
    WriteNames();
}

void DataCacheDebug::DeleteCurrentAccountAndRestart() { TasksExtensions::HandleBackgroundException(DeleteAccount(true)); }

void DataCacheDebug::DeleteCurrentAccount() { TasksExtensions::HandleBackgroundException(DeleteAccount(false)); }

}  // namespace Quorim
