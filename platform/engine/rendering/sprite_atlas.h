#pragma once
// engine::SpriteAtlas: sprites packed together, found by name; SpriteAtlasManager asks the
// program for an atlas that a sprite is bound to late (the atlas was left out of the build), and
// the program answers through the callback. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/rendering/sprite.h"

namespace engine {

class SpriteAtlas : public Object {
public:
    std::vector<std::shared_ptr<Sprite>> sprites;
    int spriteCount() const { return static_cast<int>(sprites.size()); }
    // The sprite of that name, or null.
    std::shared_ptr<Sprite> GetSprite(const std::string& name) const {
        for (auto& s : sprites)
            if (s && s->name() == name) return s;
        return nullptr;
    }
};

class SpriteAtlasManager {
public:
    using AtlasCallback = std::function<void(SpriteAtlas*)>;
    using Handler = void (*)(const std::string& tag, AtlasCallback callback);

    // Handlers are plain functions so that removing one before adding it keeps it registered once.
    static void AddAtlasRequested(Handler h) { Handlers().push_back(h); }
    static void RemoveAtlasRequested(Handler h) {
        auto& v = Handlers();
        for (auto it = v.begin(); it != v.end(); ++it)
            if (*it == h) {
                v.erase(it);
                return;
            }
    }
    static size_t HandlerCount() { return Handlers().size(); }
    // Raised by the engine when a late-bound atlas is needed; every handler is asked.
    static void RequestAtlas(const std::string& tag, AtlasCallback callback) {
        auto copy = Handlers();
        for (auto h : copy) h(tag, callback);
    }
    static void ResetForTests() { Handlers().clear(); }

private:
    static std::vector<Handler>& Handlers() {
        static std::vector<Handler> handlers;
        return handlers;
    }
};

}  // namespace engine
