/*
 * Turns a label's string into placed glyphs in three steps: VisibleCharacters drops the tags and
 * records links, BreakLines assigns lines and x offsets, and LayoutGlyphs aligns the lines and
 * converts them to screen pixels. Character indices tie the steps together, since a glyph looks up
 * its link by index. The preferred height needs just the first two steps, while a link hit test
 * runs the whole layout. Nothing is cached between calls.
 */
#include "platform/engine/ui/text.h"

#include <algorithm>
#include <limits>

#include "platform/engine/rect_transform.h"

namespace engine {
namespace {

struct Character {
    bool space = false;
    bool newline = false;
    std::string link;
};

// The visible characters with the link each is in; tags are left out when rich text is on.
std::vector<Character> VisibleCharacters(const std::string& text, bool richText) {
    std::vector<Character> out;
    std::vector<std::string> links;
    for (size_t i = 0; i < text.size();) {
        if (richText && text[i] == '<') {
            // A '<' with no '>' after it is shown as an ordinary character.
            const size_t close = text.find('>', i);
            if (close != std::string::npos) {
                const std::string tag = text.substr(i + 1, close - i - 1);
                if (tag.rfind("link=", 0) == 0) {
                    std::string id = tag.substr(5);
                    // Strips one matching pair of quotes, so a quoted and an unquoted id come out
                    // the same; the size check keeps a lone quote from matching itself.
                    if (id.size() >= 2 && (id.front() == '"' || id.front() == '\'') && id.back() == id.front())
                        id = id.substr(1, id.size() - 2);
                    // Links nest: once the inner one closes, characters belong to the outer one
                    // again.
                    links.push_back(id);
                } else if (tag == "/link") {
                    if (!links.empty()) links.pop_back();
                }
                // Other closed tags are skipped too, with no effect on the layout.
                i = close + 1;
                continue;
            }
        }
        // The lead byte gives the length of the UTF-8 sequence: 0xE2 means three bytes, which
        // become one Character.
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = 1;
        if (lead >= 0xF0) length = 4;
        else if (lead >= 0xE0) length = 3;
        else if (lead >= 0xC0) length = 2;
        out.push_back({text[i] == ' ', text[i] == '\n', links.empty() ? std::string() : links.back()});
        // A sequence cut off by the end of the string must not carry i past it.
        i += std::min(length, text.size() - i);
    }
    return out;
}

// Relies on TextAnchor's order of three rows by three columns: MiddleRight is 5, so 5 % 3 = 2
// gives 1.0 across and 5 / 3 = 1 gives 0.5 down.
float Fraction(TextAnchor anchor, bool horizontal) {
    const int index = static_cast<int>(anchor);
    return static_cast<float>(horizontal ? index % 3 : index / 3) * 0.5f;
}

struct Placed {
    size_t index;
    int line;
    float x;
};
struct Lines {
    std::vector<Placed> placed;
    // Starts with one line, so empty text still measures one line high.
    std::vector<float> widths = std::vector<float>(1, 0.0f);
};

// Line breaks: greedy by words, a word longer than a line broken where it must.
Lines BreakLines(const std::vector<Character>& characters, float width, float advance) {
    Lines out;
    std::vector<Placed>& placed = out.placed;
    std::vector<float>& lineWidths = out.widths;
    int line = 0;
    float x = 0;
    for (size_t i = 0; i < characters.size();) {
        if (characters[i].newline) {
            lineWidths.push_back(0);
            ++line;
            x = 0;
            ++i;
            continue;
        }
        if (characters[i].space) {
            // Spaces at the start of a line are dropped. Others are placed but do not widen the
            // line by themselves, so a trailing space does not shift centred or right-aligned
            // text.
            if (x > 0) {
                placed.push_back({i, line, x});
                x += advance;
            }
            ++i;
            continue;
        }
        size_t end = i;
        while (end < characters.size() && !characters[end].space && !characters[end].newline) ++end;
        const float wordWidth = static_cast<float>(end - i) * advance;
        // With width 50 and advance 10, a three-letter word at x 30 would end at 60, so it wraps.
        // The x > 0 test avoids an empty line before a word that is itself too wide.
        if (x > 0 && x + wordWidth > width) {
            // The space before the word stays at the end of the line it ends.
            lineWidths.push_back(0);
            ++line;
            x = 0;
        }
        for (; i < end; ++i) {
            // A line takes at least one character, even when the width is less than one advance.
            if (x > 0 && x + advance > width) {
                lineWidths.push_back(0);
                ++line;
                x = 0;
            }
            placed.push_back({i, line, x});
            x += advance;
            lineWidths[static_cast<size_t>(line)] = x;
        }
    }
    return out;
}

}  // namespace

std::vector<Text::Glyph> Text::LayoutGlyphs() const {
    const std::optional<Rect> screen = ScreenRect();
    const RectTransform* rect = rectTransform();
    if (!screen || !rect) return {};
    const Rect local = rect->rect();
    const float width = local.width > 0 ? local.width : screen->width;
    const float scale = width > 0 ? screen->width / width : 1.0f;
    const float advance = static_cast<float>(fontSize) * AdvancePerFontSize;
    const float lineHeight = LineHeight();
    const std::vector<Character> characters = VisibleCharacters(text, supportRichText);
    const Lines lines = BreakLines(characters, width, advance);
    const std::vector<Placed>& placed = lines.placed;
    const std::vector<float>& lineWidths = lines.widths;
    const float textHeight = static_cast<float>(lineWidths.size()) * lineHeight;
    const float height = local.height > 0 ? local.height : screen->height / scale;
    // Negative when the text is taller than the label: height 20 and text 40, centred, start at
    // -10 and overflow both ends equally.
    const float top = (height - textHeight) * Fraction(alignment, false);
    std::vector<Glyph> glyphs;
    glyphs.reserve(placed.size());
    for (const Placed& p : placed) {
        const float left = (width - lineWidths[static_cast<size_t>(p.line)]) * Fraction(alignment, true) + p.x;
        const float fromTop = top + static_cast<float>(p.line) * lineHeight;
        Glyph g;
        // Screen y grows upwards, so the glyph's bottom edge is measured down from yMax.
        g.rect = {screen->x + left * scale, screen->yMax() - (fromTop + lineHeight) * scale, advance * scale,
                  lineHeight * scale};
        g.line = p.line;
        g.link = characters[p.index].link;
        glyphs.push_back(std::move(g));
    }
    return glyphs;
}

float Text::LineHeight() const { return static_cast<float>(fontSize) * LineHeightPerFontSize * lineSpacing; }

float Text::preferredHeight() const {
    const RectTransform* rect = rectTransform();
    const float width = rect && rect->rect().width > 0 ? rect->rect().width : std::numeric_limits<float>::infinity();
    const Lines lines = BreakLines(VisibleCharacters(text, supportRichText), width,
                                   static_cast<float>(fontSize) * AdvancePerFontSize);
    return static_cast<float>(lines.widths.size()) * LineHeight();
}

// The right and top edges are exclusive, so a point on the border of two neighbours matches one
// glyph.
std::optional<std::string> Text::LinkAt(Vector2 point) const {
    for (const Glyph& g : LayoutGlyphs())
        if (point.x >= g.rect.x && point.x < g.rect.xMax() && point.y >= g.rect.y && point.y < g.rect.yMax())
            return g.link.empty() ? std::nullopt : std::optional<std::string>(g.link);
    return std::nullopt;
}

}  // namespace engine
