#pragma once
// GameProgression: the game's set of progress records, one per record type, kept in the store as
// JSON file strings under each record's SaveName (local only: upload off), with the application
// version of the last load under "version". Records are migrated when that version changed.
//
// A record whose save fails is logged and stays due; the other records are still saved.
// Threading: main thread only.
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "data/progression/a_game_progression.h"
#include "data/progression/i_progression_store.h"

namespace Quorim {

class GameProgression {
public:
    static constexpr const char* VERSION_KEY = "version";
    static constexpr const char* DEFAULT_VERSION = "0.0.0";

    // Adds each record; a second record of one type throws std::invalid_argument.
    GameProgression(std::vector<std::shared_ptr<AGameProgression>> progressions,
                    std::shared_ptr<Data::IProgressionStore> dataCache);

    // Maps the record's own (dynamic) type to it and appends it to the list.
    void Add(std::shared_ptr<AGameProgression> progression);
    // std::out_of_range when there is no record of type T.
    template <class T> std::shared_ptr<T> Get() const {
        auto it = _progressions.find(typeid(T));
        if (it == _progressions.end()) throw std::out_of_range("The given key was not present in the dictionary.");
        return std::static_pointer_cast<T>(it->second);
    }
    const std::vector<std::shared_ptr<AGameProgression>>& Progressions() const { return _progressionsList; }
    const std::string& Version() const { return _version; }

    // Reads every record (default "{}"), migrating each when the stored version differs from the
    // application's, then stores the application's version.
    void Load();
    // Writes the unlocked records that are dirty.
    void SaveDirtyProgressions();
    // Writes every unlocked record, then starts the store's save and upload (not awaited).
    void SaveProgressions();
    void LockSaves();
    void UnlockSaves();
    void Reset();

    // {"version":..., <SaveName>: "<record JSON text>", ...} after saving the dirty records.
    std::string GeneratePlayerSnapshot();
    // Writes the snapshot's texts into the store (the records in memory are not reloaded). Only the
    // members this set writes ("version" and the records' SaveNames) are taken; others are logged
    // and skipped. Throws for text that is no JSON object.
    void LoadFromPlayerSnapshot(const std::string& snapshot);

    void Dispose();

private:
    void SaveEach(bool dirtyOnly);
    void Write(const std::string& key, const std::string& text);

    std::unordered_map<std::type_index, std::shared_ptr<AGameProgression>> _progressions;
    std::vector<std::shared_ptr<AGameProgression>> _progressionsList;
    std::shared_ptr<Data::IProgressionStore> _dataCache;
    std::string _version;
};

}  // namespace Quorim
