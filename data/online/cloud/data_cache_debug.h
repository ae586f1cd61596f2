#pragma once
// DataCacheDebug: the in-game editor's snapshot panel for the cloud save. Saves the whole local
// store as "<name>.txt" in the persistent data folder, restores a chosen snapshot, deletes
// snapshots, and deletes the player's account. Known names are kept in "DataCacheSnapshotSaves.txt"
// joined with ":". A name that would leave the folder or break the names file ("/", "\", ":",
// "..", or empty) is refused. Exists only where the in-game editor does.
//
// Main thread only.
#include <functional>
#include <string>
#include <vector>

namespace Quorim {

class DataCache;

class DataCacheDebug {
public:
    static constexpr const char* SaveNamesFile = "DataCacheSnapshotSaves";

    explicit DataCacheDebug(DataCache* cache) : cache_(cache) { LoadSavedSnapshots(false); }

    std::string NewSnapshotName;
    std::string SelectedSnapsot;
    // Resets the services and loads the first scene; set by the host.
    std::function<void()> Restart;

    static bool IsValidName(const std::string& name);

    void RefreshSavedSnapshots() { LoadSavedSnapshots(true); }
    void ResetSavedSnapshots();
    // False (logged) for a refused name.
    bool SaveSnapshot();
    bool RestoreSelectedSnapshot();
    void DeleteSelectedSnapshot();
    std::vector<std::string> GetSnapshots() const { return names_; }
    void LoadSavedSnapshots(bool forced);

private:
    std::string PathOf(const std::string& name) const;
    void WriteNames();

    DataCache* cache_;
    std::vector<std::string> names_;
};

}  // namespace Quorim
