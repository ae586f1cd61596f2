#pragma once
// engine::DrivenRectTransformTracker: marks properties of rect transforms as driven by a component
// (so the editor shows them read-only). Headless, it only records what is driven; Clear releases
// everything it marked. Main thread only.
#include <vector>

#include "platform/engine/object.h"

namespace engine {

class RectTransform;

enum class DrivenTransformProperties : int {
    None = 0,
    AnchoredPositionX = 2,
    AnchoredPositionY = 4,
    AnchorMinX = 128,
    AnchorMinY = 256,
    AnchorMaxX = 512,
    AnchorMaxY = 1024,
    SizeDeltaX = 4096,
    SizeDeltaY = 8192,
    PivotX = 16384,
    PivotY = 32768,
};
inline DrivenTransformProperties operator|(DrivenTransformProperties a, DrivenTransformProperties b) {
    return static_cast<DrivenTransformProperties>(static_cast<int>(a) | static_cast<int>(b));
}

class DrivenRectTransformTracker {
public:
    void Add(const Object* driver, RectTransform* target, DrivenTransformProperties properties) {
        entries_.push_back({driver, target, properties});
    }
    void Clear() { entries_.clear(); }
    // The properties marked on `target`, all drivers together.
    DrivenTransformProperties Driven(const RectTransform* target) const {
        int bits = 0;
        for (auto& e : entries_)
            if (e.target == target) bits |= static_cast<int>(e.properties);
        return static_cast<DrivenTransformProperties>(bits);
    }
    size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        const Object* driver;
        RectTransform* target;
        DrivenTransformProperties properties;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
