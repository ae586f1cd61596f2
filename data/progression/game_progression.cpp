/*
 * Moves progress records between memory and the store as JSON texts. Load reads each record, then
 * stores the application's version; the save calls go through SaveEach, which takes each record's
 * text and hands it to Write. Write itself never asks the store to save or upload, which
 * SaveProgressions and LoadFromPlayerSnapshot start afterwards. The map finds a record by its
 * type, while the list gives the order of loading and saving.
 */
#include "data/progression/game_progression.h"

#include <exception>

#include "data/local/login_store_keys.h"
#include "foundation/json/json_object.h"
#include "foundation/tasks_extensions.h"
#include "platform/engine/application.h"
#include "platform/engine/debug_log.h"

namespace Quorim {

GameProgression::GameProgression(std::vector<std::shared_ptr<AGameProgression>> progressions,
                                 std::shared_ptr<Data::IProgressionStore> dataCache)
    : _dataCache(std::move(dataCache)) {
    for (auto& progression : progressions) Add(std::move(progression));
}

void GameProgression::Add(std::shared_ptr<AGameProgression> progression) {
    if (!progression) throw std::invalid_argument("A progression record is required.");
    // typeid needs a reference to the object to give its dynamic type; on the shared_ptr it would
    // give the pointer's type. The map is filled before the list, so a duplicate throws with the
    // list unchanged.
    const AGameProgression& record = *progression;
    if (!_progressions.try_emplace(typeid(record), progression).second)
        throw std::invalid_argument("An item with the same key has already been added.");
    _progressionsList.push_back(std::move(progression));
}

void GameProgression::Load() {
    const std::string storedVersion = _dataCache->GetStringFromFile(VERSION_KEY, DEFAULT_VERSION);
    const std::string currentVersion = engine::Application::version();
    const bool migrate = storedVersion != currentVersion;
    for (const auto& progression : _progressionsList) {
        // The default "{}" is not empty, so a record without stored text still goes through
        // LoadData, and Load does not mark it dirty.
        const std::string data = _dataCache->GetStringFromFile(progression->SaveName(), "{}");
        if (migrate)
            progression->LoadAndMigrate(data);
        else
            progression->Load(data);
    }
    _version = currentVersion;
    // Stored after the loop: if a Migrate throws, the old version stays in the store and the next
    // Load migrates again.
    Write(VERSION_KEY, _version);
}

void GameProgression::Write(const std::string& key, const std::string& text) {
    _dataCache->SetStringInFile(key, text, /*saveOnline*/ false, /*saveNow*/ false);
}

void GameProgression::SaveEach(bool dirtyOnly) {
    for (const auto& progression : _progressionsList) {
        if (progression->IsLocked() || (dirtyOnly && !progression->IsDirty())) continue;
        try {
            // GetSerializedData clears the dirty flag before Write runs, so when Write throws, the
            // Save in the handler has to set it again.
            Write(progression->SaveName(), progression->GetSerializedData());
        } catch (...) {
            // One failing record must not keep the others from being saved; it stays due.
            progression->Save();
            engine::Debug::LogException(std::current_exception());
        }
    }
}

void GameProgression::SaveDirtyProgressions() { SaveEach(true); }

void GameProgression::SaveProgressions() {
    SaveEach(false);
    TasksExtensions::HandleBackgroundException(_dataCache->SaveAndUpload());
}

void GameProgression::LockSaves() {
    // Saving comes first because SaveEach skips locked records.
    SaveDirtyProgressions();
    for (const auto& progression : _progressionsList) progression->LockSaves();
}

void GameProgression::UnlockSaves() {
    for (const auto& progression : _progressionsList) progression->UnlockSaves();
    SaveDirtyProgressions();
}

void GameProgression::Reset() {
    for (const auto& progression : _progressionsList) progression->Reset();
    SaveProgressions();
}

std::string GameProgression::GeneratePlayerSnapshot() {
    SaveDirtyProgressions();
    JSONObject snapshot;
    snapshot.Set(VERSION_KEY, JSONNode::From(_version));
    // Locked records are included with their current values, although the save above skipped them.
    for (const auto& progression : _progressionsList)
        snapshot.Set(progression->SaveName(), JSONNode::From(progression->GetSerializedData()));
    return snapshot.ToString();
}

void GameProgression::LoadFromPlayerSnapshot(const std::string& snapshot) {
    const JSONNodePtr parsed = JSONNode::Parse(snapshot);
    const std::shared_ptr<JSONObject> members = parsed ? parsed->AsObject() : nullptr;
    // Thrown before the loop, so text that is no object leaves the store untouched.
    if (!members) throw std::invalid_argument("The player snapshot is not a JSON object.");
    for (const auto& [key, value] : *members) {
        // The login is the player-account service's: a snapshot never replaces it.
        if (DataCacheLocalNS::IsLoginStoreKey(key)) {
            engine::Debug::LogWarning("Player snapshot member '" + key + "' skipped: the login is not part of a snapshot.");
            continue;
        }
        // The backend's copy goes too: the next upload carries the snapshot's text.
        _dataCache->DeleteKey(key, /*skipOnlineDeletion*/ false, /*saveNow*/ false);
        // Written after the deletion, which would otherwise remove the new text. A null member
        // becomes an empty text, which the next Load reads as "{}".
        Write(key, value ? value->Value() : std::string());
    }
    TasksExtensions::HandleBackgroundException(_dataCache->SaveAndUpload());
}

void GameProgression::Dispose() {
    _progressions.clear();
    _progressionsList.clear();
}

}  // namespace Quorim
