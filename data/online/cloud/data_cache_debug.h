#pragma once
// DataCacheDebug: the in-game editor's snapshot panel for the cloud save, a component of the scene
// object "DataCacheDebug" that the cloud save creates only where the editor exists. Saves the
// whole local store as "<name>.txt" in the persistent data folder, restores a chosen snapshot and
// restarts the game (services reset, first scene), deletes snapshots, and deletes the player's
// account. Known names are kept in "DataCacheSnapshotSaves.txt" joined with ":"; snapshots shipped
// as text resources ("DataCache/DataCacheSnapshotSaves", the list the editor writes, or else
// "DataCache/SaveNamesFile" lists them; "DataCache/<name>" holds each) are
// copied into the folder when loaded. Names become file names: one holding "/", "\", ":" or "..",
// an empty one and the names file's own are refused.
//
// Main thread only.
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"

namespace Quorim {

class DataCacheDebug : public engine::Behaviour {
public:
    static constexpr const char* SaveNamesFile = "DataCacheSnapshotSaves";
    static constexpr const char* SaveNamesResource = "DataCache/SaveNamesFile";
    static constexpr const char* SnapshotResourceFolder = "DataCache/";

    std::string NewSnapshotName;
    std::string SelectedSnapsot;

    static bool IsValidName(const std::string& name);

    void Awake() override;

    // Editor commands. The two account commands start their work and return at once.
    void DeleteCurrentAccountAndRestart();
    void RefreshSavedSnapshots() { LoadSavedSnapshots(true); }
    void ResetSavedSnapshots();
    // False (logged) for a refused name or without the cloud save.
    bool SaveSnapshot();
    // False (logged) when the snapshot file is missing or the cloud save is not there.
    bool RestoreSelectedSnapshot();
    void DeleteSelectedSnapshot();

    void DeleteCurrentAccount();
    std::vector<std::string> GetSnapshots() const { return names_; }
    void LoadSavedSnapshots(bool forced);

private:
    void WriteNames();

    std::vector<std::string> names_;
};

}  // namespace Quorim
