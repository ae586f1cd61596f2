#pragma once
// The one-time move of the older layout's strings, which lived in the preferences store, into the
// file storage. It copies the strings of the keys listed in the older registry (the preference
// string "DataCache_Keys", a wrapped list of keys) that the file storage does not have yet, and sets
// "PlayerPrefsToFileStoragePatch2" only at a start that finds nothing left to copy. The old entries
// stay in place.
// Threading: runs on the thread that starts the store; the stores it uses are thread-safe.
namespace Quorim::DataCacheLocalNS {

class FileStorage;

class PreferencesToFileStorage {
public:
    static constexpr const char* PATCH_KEY = "PlayerPrefsToFileStoragePatch2";
    static constexpr const char* OLD_REGISTRY_KEY = "DataCache_Keys";

    // An older registry text the serializer rejects raises rt::ArgumentException.
    static void Patch(FileStorage& fileStorage);
};

}  // namespace Quorim::DataCacheLocalNS
