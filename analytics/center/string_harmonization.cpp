/*
 * Turns a name into lower snake case along the cheapest path that fits: unchanged, ASCII only, or
 * full Unicode lower-casing.
 */
#include "analytics/center/string_harmonization.h"

#include <algorithm>

#include "platform/runtime/utf.h"

namespace Quorim::Analytics {
namespace {

bool IsLowerSnake(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

}  // namespace

std::string StringHarmonization::ToLowerSnakeCase(std::string_view text, bool& hasChanged) {
    hasChanged = false;
    if (text.empty()) return {};
    if (IsLowerSnake(text)) return std::string(text);
    std::string spaced(text);
    std::replace(spaced.begin(), spaced.end(), ' ', '_');
    // Set for every name that fails the first test, even when the result is equal: "a-b" comes
    // back as "a-b" with true.
    hasChanged = true;
    // ASCII lower-cases the same under the invariant rules; only other texts need the tables.
    if (std::all_of(spaced.begin(), spaced.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        // "Game Mode" is "Game_Mode" by now and leaves as "game_mode".
        for (char& c : spaced)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return spaced;
    }
    return rt::ToLower(spaced);
}

std::string StringHarmonization::ToLowerSnakeCase(std::string_view text) {
    bool changed = false;
    return ToLowerSnakeCase(text, changed);
}

}  // namespace Quorim::Analytics
