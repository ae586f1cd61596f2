#pragma once
// engine::Text: a UI label as data. Main thread only.
#include <string>

#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/text_anchor.h"

namespace engine {

class Text : public Graphic {
public:
    std::string text;
    std::string font;  // font asset name; empty: the default font
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
};

}  // namespace engine
