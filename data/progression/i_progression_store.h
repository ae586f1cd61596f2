#pragma once
// IProgressionStore: what the game progression needs of the store it keeps its records in. The
// signatures are those of the cloud save's reads and writes, so the cloud save can implement this
// as it is; LocalProgressionStore writes through the local store in the meantime.
//
// Threading: called on the main thread.
#include <string>

#include "platform/runtime/task.h"

namespace Quorim::Data {

class IProgressionStore {
public:
    virtual ~IProgressionStore() = default;

    // The file string under the key, or the default when missing or empty.
    virtual std::string GetStringFromFile(const std::string& key, const std::string& defaultValue) = 0;
    // `saveOnline`: mirror the key to the backend; `saveNow`: upload at once.
    virtual void SetStringInFile(const std::string& key, const std::string& value, bool saveOnline, bool saveNow) = 0;
    // `skipOnlineDeletion`: leave the backend's copy alone.
    virtual void DeleteKey(const std::string& key, bool skipOnlineDeletion, bool saveNow) = 0;
    // Saves the store and uploads what is pending.
    virtual rt::Task<void> SaveAndUpload() = 0;
};

}  // namespace Quorim::Data
