#pragma once
// A settings object loaded once through the settings loader and kept; while none is found each
// request looks again (and the loader reports it). Main thread only.
#include <memory>
#include <utility>

#include "services/config/config_getter.h"

namespace Quorim {

template <class T>
class KeptSettings {
public:
    static std::shared_ptr<T> Get() { return Get(T::kFolderPath, T::kFileName); }
    static std::shared_ptr<T> Get(const char* folderPath, const char* fileName) {
        auto& slot = Slot();
        if (!slot) slot = ConfigGetter::GetConfigOrCreateInEditor<T>(folderPath, fileName);
        return slot;
    }
    static void Set(std::shared_ptr<T> settings) { Slot() = std::move(settings); }

private:
    static std::shared_ptr<T>& Slot() {
        static std::shared_ptr<T> slot;
        return slot;
    }
};

}  // namespace Quorim
