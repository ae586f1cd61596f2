/*
 * Opens a folder of assets from its manifest and loads its members on demand. LoadFromFile parses
 * the manifest into entries_ without reading the asset files. LoadAsset then resolves an entry's
 * type name, reads the file as a texture or through Resources, and keeps the result in the entry.
 * LoadAssetAsync runs the same path from the main queue, so the shared state needs no lock.
 */
#include "platform/engine/assets/asset_archive.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/engine/debug_log.h"
#include "platform/engine/resources.h"
#include "platform/engine/texture/texture2d.h"
#include "platform/runtime/main_thread_queue.h"
#include "platform/runtime/type_registry.h"

namespace engine {

namespace {
std::string& LastErrorText() {
    static std::string text;
    return text;
}
bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}
}  // namespace

std::string AssetArchive::LastError() { return LastErrorText(); }

std::shared_ptr<AssetArchive> AssetArchive::LoadFromFile(const std::string& folder) {
    LastErrorText().clear();
    const std::string file = Resources::Root() + "/" + folder + "/manifest.json";
    std::vector<uint8_t> bytes;
    if (!ReadFile(file, bytes)) {
        LastErrorText() = "no asset archive manifest at '" + file + "'";
        return nullptr;
    }
    auto archive = std::make_shared<AssetArchive>();
    archive->set_name(folder);
    archive->folder_ = folder;
    try {
        auto doc = nlohmann::json::parse(bytes.begin(), bytes.end());
        // at() and get() throw on a missing key or a wrong type, so one bad entry rejects the
        // whole archive instead of returning it half filled.
        for (const auto& [name, entry] : doc.at("assets").items())
            archive->entries_[name] = Entry{entry.at("path").get<std::string>(), entry.at("type").get<std::string>(), nullptr};
    } catch (const std::exception& e) {
        LastErrorText() = "faulty asset archive manifest '" + file + "': " + e.what();
        Debug::LogError(LastErrorText());
        return nullptr;
    }
    return archive;
}

std::vector<std::string> AssetArchive::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : entries_) names.push_back(name);
    return names;
}

std::shared_ptr<Object> AssetArchive::LoadAsset(const std::string& assetName) {
    auto it = entries_.find(assetName);
    if (it == entries_.end()) return nullptr;
    Entry& e = it->second;
    // Failures are not remembered: loaded stays null, so the next call tries again and logs again.
    if (e.loaded) return e.loaded;
    const rt::TypeInfo* type = rt::TypeRegistry::Instance().FindByFullName(e.type);
    if (!type) {
        Debug::LogError("Asset '" + assetName + "' of archive '" + folder_ + "' has the unknown type '" + e.type + "'");
        return nullptr;
    }
    if (type == &rt::TypeOf<Texture2D>()) {
        std::vector<uint8_t> bytes;
        // Stays the message when ReadFile fails, since LoadImage is then skipped.
        std::string error = "cannot read the file";
        auto texture = Texture2D::Make(2, 2, assetName);
        if (!ReadFile(Resources::Root() + "/" + folder_ + "/" + e.path, bytes) || !texture->LoadImage(bytes, &error)) {
            Debug::LogError("Asset '" + assetName + "' of archive '" + folder_ + "': " + error);
            return nullptr;
        }
        e.loaded = texture;
    } else {
        std::string path = e.path;
        // "cars/red.json" becomes "cars/red", while a bare ".json" has just 5 characters and stays
        // as it is.
        if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0) path.resize(path.size() - 5);
        e.loaded = Resources::Load(folder_ + "/" + path, *type);
        if (!e.loaded) Debug::LogError("Asset '" + assetName + "' of archive '" + folder_ + "': " + Resources::LastError());
    }
    return e.loaded;
}

std::shared_ptr<AssetArchiveRequest> AssetArchive::LoadAssetAsync(const std::string& assetName) {
    auto request = std::make_shared<AssetArchiveRequest>();
    // The job holds the archive, which keeps it alive until the load has run. The archive must be
    // owned by a shared_ptr, or shared_from_this throws.
    auto self = std::static_pointer_cast<AssetArchive>(shared_from_this());
    rt::MainQueue().Post([self, request, assetName] {
        // Stored before Complete so that the handlers find it; a failed load still completes the
        // request, with a null asset.
        request->asset_ = self->LoadAsset(assetName);
        request->Complete();
    });
    return request;
}

}  // namespace engine
