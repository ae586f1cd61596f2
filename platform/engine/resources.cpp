/*
 * Turns files under a root folder into shared objects and keeps them in one cache keyed by path.
 * Load sends prefabs and sprites to their own readers and handles settings objects itself through
 * ReadSettings, which throws LoadError on bad data. A successful read ends in Remember and a
 * failed one in Refuse, so the cache and the last error are set in one place each. Text bypasses
 * both.
 */
#include "platform/engine/resources.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "platform/engine/load_faults.h"
#include "platform/engine/rendering/sprite.h"
#include "platform/engine/texture/texture2d.h"

namespace engine {
namespace {

// byPath answers repeated loads and order keeps the load sequence for Loaded(). Both own the
// objects, so an object stays in memory until neither holds it.
struct Cache {
    std::string root = "resources";
    std::map<std::string, std::shared_ptr<Object>> byPath;
    std::vector<std::shared_ptr<Object>> order;
    std::string lastError;
    std::vector<std::string> loading;  // paths being read, to refuse cycles
};

Cache& State() {
    static Cache c;
    return c;
}

// With the default root, "ui/theme" becomes "resources/ui/theme.json".
std::string FileOf(const std::string& path) { return State().root + "/" + path + ".json"; }

std::shared_ptr<Object> Remember(const std::string& path, std::shared_ptr<Object> o) {
    State().byPath[path] = o;
    State().order.push_back(o);
    State().lastError.clear();
    return o;
}

// The result is null in every case, so callers can return it directly. A missing file or a type
// mismatch passes log as false and just sets lastError.
std::shared_ptr<Object> Refuse(const std::string& file, const std::string& why, bool log) {
    State().lastError = why;
    if (log) LoadFaults::Report(file, why, true);
    return nullptr;
}

std::shared_ptr<Object> ReadSettings(const std::string& path, const rt::TypeInfo& type, const std::string& file) {
    nlohmann::json data = loader::ReadJsonFile(file);
    if (!data.is_object()) throw LoadError(file + ": a settings object must be a JSON object");
    // Starts as the requested type; "$type" may replace it with a type assignable to it, so the
    // caller's cast to the requested type still holds.
    const rt::TypeInfo* concrete = &type;
    if (data.contains("$type")) {
        if (!data["$type"].is_string()) throw LoadError(file + ": field \"$type\" expects a text");
        std::string name = data["$type"].get<std::string>();
        concrete = rt::TypeRegistry::Instance().FindByFullName(name);
        if (!concrete) throw LoadError(file + ": unknown type \"" + name + "\"");
        if (!type.IsAssignableFrom(*concrete)) throw LoadError(file + ": type \"" + name + "\" is not a " + type.FullName());
    }
    if (!rt::TypeOf<ScriptableObject>().IsAssignableFrom(*concrete) || !concrete->CanCreateInstance())
        throw LoadError(file + ": type \"" + concrete->FullName() + "\" is not a settings object type");
    // Fields are checked before the instance is made, so a LoadError here leaves no half-filled
    // object behind.
    loader::CheckFields(data, *concrete, file, "");
    auto made = std::dynamic_pointer_cast<Object>(concrete->CreateInstance());
    if (!made) throw LoadError(file + ": cannot create \"" + concrete->FullName() + "\"");
    // The name is the last part of the path: "shop/items/sword" gives "sword".
    made->set_name(std::filesystem::path(path).filename().string());
    loader::ApplySettingsFields(data, *concrete, *made, file);
    return made;
}

}  // namespace

void Resources::SetRoot(const std::string& folder) {
    // Cache keys do not include the root, so entries from the old folder would otherwise answer
    // for the same paths in the new one.
    UnloadAll();
    State().root = folder;
}

std::string Resources::Root() { return State().root; }

std::shared_ptr<Object> Resources::Load(const std::string& path, const rt::TypeInfo& type) {
    if (type == rt::TypeOf<Prefab>()) return LoadPrefab(path);
    if (type == rt::TypeOf<Sprite>()) return LoadSprite(path);
    Cache& c = State();
    // A live object that fits is returned. A live one of another type is refused without rereading
    // the file. One that is no longer alive is dropped and read again.
    if (auto it = c.byPath.find(path); it != c.byPath.end()) {
        if (it->second->IsAlive() && type.IsAssignableFrom(it->second->GetType())) return it->second;
        if (it->second->IsAlive()) return Refuse(FileOf(path), FileOf(path) + ": holds a " + it->second->GetType().FullName() + ", not a " + type.FullName(), false);
        c.byPath.erase(it);
    }
    const std::string file = FileOf(path);
    if (!std::filesystem::exists(file)) return Refuse(file, file + ": file not found", false);
    // Reading a settings object can load others. If A refers to B and B refers back to A, the
    // second Load of A finds "A" still in this list and stops instead of recursing without end.
    if (std::find(c.loading.begin(), c.loading.end(), path) != c.loading.end())
        return Refuse(file, file + ": refers to itself through its references", true);
    c.loading.push_back(path);
    std::shared_ptr<Object> made;
    std::string error;
    try {
        LoadFaults::Scope loading;
        made = ReadSettings(path, type, file);
    } catch (const LoadError& e) {
        // The error is kept and reported after the path has left the loading list, so a LoadError
        // does not make a later attempt look like a cycle.
        error = e.what();
    }
    c.loading.pop_back();
    return made ? Remember(path, made) : Refuse(file, error, true);
}

std::shared_ptr<Prefab> Resources::LoadPrefab(const std::string& path) {
    Cache& c = State();
    if (auto it = c.byPath.find(path); it != c.byPath.end())
        if (auto p = std::dynamic_pointer_cast<Prefab>(it->second)) return p;
    const std::string file = FileOf(path);
    // Refuse returns null, so this cast changes just the pointer type.
    if (!std::filesystem::exists(file)) return std::static_pointer_cast<Prefab>(Refuse(file, file + ": file not found", false));
    std::string error;
    try {
        LoadFaults::Scope loading;
        nlohmann::json root = loader::ReadJsonFile(file);
        // The node is checked before it is moved into the Prefab, so a template with a reported
        // fault never enters the cache.
        loader::CheckNode(root, file, "");
        auto p = std::make_shared<Prefab>(file, std::move(root));
        p->set_name(std::filesystem::path(path).filename().string());
        Remember(path, p);
        return p;
    } catch (const LoadError& e) {
        error = e.what();
    }
    Refuse(file, error, true);
    return nullptr;
}

std::shared_ptr<Sprite> Resources::LoadSprite(const std::string& path) {
    Cache& c = State();
    if (auto it = c.byPath.find(path); it != c.byPath.end())
        if (auto sprite = std::dynamic_pointer_cast<Sprite>(it->second)) return sprite;
    const std::string file = c.root + "/" + path + ".png";
    if (!std::filesystem::exists(file)) return std::static_pointer_cast<Sprite>(Refuse(file, file + ": file not found", false));
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = std::make_shared<Texture2D>();
    std::string error;
    if (!texture->LoadImage(bytes, &error)) {
        Refuse(file, file + ": " + error, true);
        return nullptr;
    }
    const std::string name = std::filesystem::path(path).filename().string();
    texture->set_name(name);
    // No area is passed, so Create uses the texture's size; the image must be decoded before this
    // point.
    auto sprite = Sprite::Create(name, texture);
    Remember(path, sprite);
    return sprite;
}

// Neither the cache nor LastError is touched. An empty file gives an empty string, which callers
// can tell apart from nullopt.
std::optional<std::string> Resources::LoadText(const std::string& path) {
    const std::string file = State().root + "/" + path + ".txt";
    if (!std::filesystem::is_regular_file(file)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Resources::UnloadAll() {
    State().byPath.clear();
    State().order.clear();
}

std::string Resources::LastError() { return State().lastError; }

// Returns a copy of the list, so a caller's loop is not disturbed by loads or unloads made
// meanwhile.
std::vector<std::shared_ptr<Object>> Resources::Loaded() { return State().order; }

}  // namespace engine
