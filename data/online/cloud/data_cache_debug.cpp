#include "data/online/cloud/data_cache_debug.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "data/online/cloud/data_cache.h"
#include "platform/engine/application.h"
#include "platform/engine/atomic_file.h"
#include "platform/engine/debug_log.h"

namespace Quorim {

bool DataCacheDebug::IsValidName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos;
}

std::string DataCacheDebug::PathOf(const std::string& name) const {
    return (std::filesystem::path(engine::Application::persistentDataPath()) / (name + ".txt")).string();
}

void DataCacheDebug::WriteNames() {
    std::string text;
    for (const auto& name : names_) text += (text.empty() ? "" : ":") + name;
    engine::AtomicFile::Write(PathOf(SaveNamesFile), text);
}

void DataCacheDebug::LoadSavedSnapshots(bool forced) {
    std::error_code ignored;
    if (forced) std::filesystem::remove(PathOf(SaveNamesFile), ignored);
    names_.clear();
    if (!std::filesystem::exists(PathOf(SaveNamesFile))) WriteNames();
    const std::string text = engine::AtomicFile::Read(PathOf(SaveNamesFile)).value_or("");
    std::stringstream in(text);
    std::string name;
    while (std::getline(in, name, ':')) {
        if (!IsValidName(name) || !std::filesystem::exists(PathOf(name))) continue;
        if (std::find(names_.begin(), names_.end(), name) == names_.end()) names_.push_back(name);
    }
    WriteNames();
}

void DataCacheDebug::ResetSavedSnapshots() {
    std::error_code ignored;
    std::filesystem::remove(PathOf(SaveNamesFile), ignored);
    LoadSavedSnapshots(false);
}

bool DataCacheDebug::SaveSnapshot() {
    if (!IsValidName(NewSnapshotName) || NewSnapshotName == SaveNamesFile) {
        engine::Debug::LogError("Snapshot name refused: \"" + NewSnapshotName + "\"");
        return false;
    }
    engine::AtomicFile::Write(PathOf(NewSnapshotName), cache_->GetSnapshot());
    if (std::find(names_.begin(), names_.end(), NewSnapshotName) == names_.end()) names_.push_back(NewSnapshotName);
    NewSnapshotName = "NewSnapshotName";
    for (int counter = 1; std::find(names_.begin(), names_.end(), NewSnapshotName) != names_.end(); ++counter)
        NewSnapshotName += std::to_string(counter);
    WriteNames();
    return true;
}

bool DataCacheDebug::RestoreSelectedSnapshot() {
    const std::string path = PathOf(SelectedSnapsot);
    if (!IsValidName(SelectedSnapsot) || !std::filesystem::exists(path)) {
        engine::Debug::LogError("Snapshot file not found at " + path);
        return false;
    }
    cache_->ForceReloadFromSnapshot(engine::AtomicFile::Read(path).value_or(""));
    if (Restart) Restart();
    return true;
}

void DataCacheDebug::DeleteSelectedSnapshot() {
    if (!IsValidName(SelectedSnapsot)) return;
    std::error_code ignored;
    std::filesystem::remove(PathOf(SelectedSnapsot), ignored);
    names_.erase(std::remove(names_.begin(), names_.end(), SelectedSnapsot), names_.end());
    WriteNames();
}

}  // namespace Quorim
