#pragma once
// AGameProgression: one progress record of the game, stored as the JSON text of the whole object
// (its registered serializable fields) under its SaveName. `dirty` marks a record to save,
// `savesLocked` suspends its saving; neither is part of the text.
//
// Threading: main thread only (the records take no lock; their saves run there too).
#include <string>

#include "platform/runtime/object.h"

namespace Quorim {

class AGameProgression : public rt::Object {
public:
    // The record's key in the store.
    virtual std::string SaveName() const = 0;
    // Called after Load when the application's version changed since the last start.
    virtual void Migrate(const std::string& /*data*/) {}
    // Clears `dirty` and gives the JSON text of the whole object.
    virtual std::string GetSerializedData();
    // Overwrites the serializable fields from the JSON text (rt::ArgumentException for bad text).
    virtual void LoadData(const std::string& data);
    virtual void ResetData() = 0;

    bool IsDirty() const { return dirty; }
    bool IsLocked() const { return savesLocked; }
    void LockSaves() { savesLocked = true; }
    // Unlocks and marks dirty, so what changed meanwhile is saved.
    void UnlockSaves() {
        savesLocked = false;
        dirty = true;
    }
    // Marks the record to save, unless its saves are locked.
    void Save() { dirty = !savesLocked; }
    // Resets, then reads the text; an empty text leaves the record reset, dirty and unlocked.
    void Load(const std::string& data);
    void LoadAndMigrate(const std::string& data) {
        Load(data);
        Migrate(data);
    }
    void Reset() {
        ResetData();
        dirty = true;
        savesLocked = false;
    }

protected:
    bool dirty = false;
    bool savesLocked = false;
};

}  // namespace Quorim
