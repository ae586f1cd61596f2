#pragma once
// engine::Text: a UI label as data, with a simple glyph layout: every character (a UTF-8 code
// point; rich-text tags take no room) advances by half the font size, lines are 1.2 font sizes
// high (times `lineSpacing`), words wrap at the label's width (a word wider than the label breaks
// where it must) and "\n" starts a line. Lines follow the alignment. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/text_anchor.h"

namespace engine {

class Text : public Graphic {
public:
    static constexpr float AdvancePerFontSize = 0.5f;
    static constexpr float LineHeightPerFontSize = 1.2f;

    std::string text;
    std::string font;  // font asset name; empty: the default font
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    float lineSpacing = 1.0f;  // a multiple of the line height

    struct Glyph {
        Rect rect;         // on screen, in pixels
        int line = 0;
        std::string link;  // the id of the rich-text link it belongs to; empty outside links
    };
    // The visible characters laid out in the label's screen rectangle; none without one.
    std::vector<Glyph> LayoutGlyphs() const;
    // The height the text needs at the label's width (no wrapping without a width).
    float preferredHeight() const;
    // The id of the link whose character is under the point; none elsewhere.
    std::optional<std::string> LinkAt(Vector2 screenPoint) const;

private:
    float LineHeight() const;
};

}  // namespace engine
