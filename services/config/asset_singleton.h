#pragma once
// Base of settings objects shared as one instance per type and found by the type's simple name:
// in the resources at that name, else among the loaded objects, else under "ShellData/", else a
// new object with the type's defaults. Never null. Main thread only.
//
//     class ShopConfig : public Quorim::AssetSingleton<ShopConfig> { ... };   // registered type
#include <memory>
#include <string>

#include "platform/engine/resources.h"
#include "platform/engine/scriptable_object.h"
#include "platform/runtime/type_registry.h"
#include "services/config/config_getter.h"

namespace Quorim {

struct AssetSingletonVersion {
    static constexpr const char* Version = "1.0.1-preview-core-varnok-dependency.1";
};

class IAssetSingleton {
public:
    virtual ~IAssetSingleton() = default;
    // Runs each time the shared instance is fetched or made.
    virtual void OnInit() = 0;
};

template <class T>
class AssetSingleton : public engine::ScriptableObject, public IAssetSingleton {
public:
    void OnInit() override {}

    static T& Instance() {
        auto& slot = Slot();
        if (!slot) {
            slot = Find();
            slot->OnInit();
        }
        return *slot;
    }
    static void SetInstance(std::shared_ptr<T> instance) { Slot() = std::move(instance); }
    static void CreateCurrentInstance() { Instance(); }
    // Editor-only: nothing to save in the application.
    static void SaveInstance() {}
    static void SaveAssets() {}

    // The last dot-separated part of the type's full name.
    static std::string AssetName() {
        const std::string full = rt::TypeOf<T>().FullName();
        return full.substr(full.rfind('.') + 1);
    }

private:
    static std::shared_ptr<T>& Slot() {
        static std::shared_ptr<T> slot;
        return slot;
    }
    static std::shared_ptr<T> Find() {
        const std::string name = AssetName();
        if (auto found = ConfigGetter::LoadResource<T>(name)) return found;
        for (T* loaded : engine::Resources::FindObjectsOfTypeAll<T>()) {
            return std::static_pointer_cast<T>(loaded->shared_from_this());
        }
        if (auto found = ConfigGetter::LoadResource<T>("ShellData/" + name)) return found;
        return std::make_shared<T>();
    }
};

}  // namespace Quorim
