#pragma once
// engine::TextAsset: a text resource ("<root>/<path>.json" holding {"text": "..."}), loaded with
// Resources::Load<TextAsset>(path). Main thread only.
#include <string>

#include "platform/engine/scriptable_object.h"

namespace engine {

class TextAsset : public ScriptableObject {
public:
    std::string text;
};

// Idempotent; the privacy library's registration calls it.
void RegisterTextAssetType();

}  // namespace engine
