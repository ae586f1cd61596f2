#pragma once
// The one loader of the program's settings objects: "<group folder>/<name>" in the engine's
// resources. Callers keep what it returns and ask again only while they have nothing, so a missing
// object is reported at each use. Main thread only (as the resources are).
#include <memory>
#include <string>

#include "platform/engine/debug_log.h"
#include "platform/engine/resources.h"

namespace Quorim {

class ConfigGetter {
public:
    // Nothing is ever created in the application: a missing object yields null and an error line.
    template <class T>
    static std::shared_ptr<T> GetConfigOrCreateInEditor(const std::string& folderPath, const std::string& fileName) {
        const std::string path = folderPath + "/" + fileName;
        if (auto found = LoadResource<T>(path)) return found;
        engine::Debug::LogError("Config not found at " + path + ". Please create one.");
        return nullptr;
    }

    // The object of type T at `path` in the resources, or null.
    template <class T> static std::shared_ptr<T> LoadResource(const std::string& path) {
        return std::dynamic_pointer_cast<T>(engine::Resources::Load(path, rt::TypeOf<T>()));
    }
};

}  // namespace Quorim
