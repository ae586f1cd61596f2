#pragma once
// engine::AssetArchive: a named bundle of assets shipped as a folder under the resources root.
// The folder holds "manifest.json":
//   {"assets": {"<asset name>": {"path": "<file in the folder>", "type": "<registered type name>"}}}
// A texture ("Engine.Texture2D") is a PNG file at that path; any other type is a settings object
// read through engine::Resources from "<archive>/<path>" (the path without ".json").
// Loaded assets are kept by the archive, so loading a name twice gives the same object.
// Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/async_operation.h"
#include "platform/engine/object.h"

namespace engine {

class AssetArchive;

// A pending LoadAssetAsync: `asset()` is the loaded object (null when loading failed) once done.
class AssetArchiveRequest : public AsyncOperation {
public:
    Object* asset() const { return asset_.get(); }

private:
    friend class AssetArchive;
    std::shared_ptr<Object> asset_;
};

class AssetArchive : public Object {
public:
    // Reads "<resources root>/<folder>/manifest.json"; null when it is missing or faulty (LastError says why).
    static std::shared_ptr<AssetArchive> LoadFromFile(const std::string& folder);
    static std::string LastError();

    bool Contains(const std::string& assetName) const { return entries_.count(assetName) != 0; }
    std::vector<std::string> GetAllAssetNames() const;

    // The asset, loaded on first use; null for an unknown name or a file that cannot be read (logged).
    std::shared_ptr<Object> LoadAsset(const std::string& assetName);
    // The asset when it is a T, else null.
    template <class T> T* LoadAsset(const std::string& assetName) { return dynamic_cast<T*>(LoadAsset(assetName).get()); }
    // Loads at the main queue's next pass and completes the request there.
    std::shared_ptr<AssetArchiveRequest> LoadAssetAsync(const std::string& assetName);

private:
    struct Entry {
        std::string path;
        std::string type;
        std::shared_ptr<Object> loaded;
    };
    std::string folder_;
    std::map<std::string, Entry> entries_;
};

}  // namespace engine
