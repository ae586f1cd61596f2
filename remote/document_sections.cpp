/*
 * Splits a JSON object into views of its top-level member names and values with one forward scan,
 * then builds smaller documents from them on request. The skip helpers share an index that each
 * moves past what it consumed. The scan only finds boundaries and does not validate values, which
 * is left to the reader of the result. Each early return in the constructor leaves the document
 * unsplit, and For then gives out the whole text.
 */
#include "remote/document_sections.h"

#include "platform/runtime/type_registry.h"

namespace Quorim {
namespace {

void SkipSpace(std::string_view s, std::size_t& i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
}

// Past a string that starts at i; false when it does not end.
bool SkipString(std::string_view s, std::size_t& i, bool& escaped) {
    // Reports whether the string held a backslash. The character after one is skipped too, so an
    // escaped quote does not end the string.
    escaped = false;
    for (++i; i < s.size(); ++i) {
        if (s[i] == '\\') {
            escaped = true;
            ++i;
        } else if (s[i] == '"') {
            ++i;
            return true;
        }
    }
    return false;
}

// Past one value; false for text that cannot be one.
bool SkipValue(std::string_view s, std::size_t& i) {
    SkipSpace(s, i);
    if (i >= s.size()) return false;
    bool escaped = false;
    if (s[i] == '"') return SkipString(s, i, escaped);
    if (s[i] == '{' || s[i] == '[') {
        // Braces and brackets share one counter. Those inside strings do not count, because
        // SkipString passes over strings whole.
        int depth = 0;
        while (i < s.size()) {
            const char c = s[i];
            if (c == '"') {
                if (!SkipString(s, i, escaped)) return false;
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            if (c == '}' || c == ']') --depth;
            ++i;
            if (depth == 0) return true;
        }
        return false;
    }
    // A number or literal runs up to the next delimiter. Its spelling is not checked, but an empty
    // run is refused.
    const std::size_t start = i;
    while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ']' && s[i] != ' ' && s[i] != '\n' && s[i] != '\r' &&
           s[i] != '\t')
        ++i;
    return i > start;
}

}  // namespace

DocumentSections::DocumentSections(std::string text) : text_(std::move(text)) {
    // The views must refer to the member, since the parameter has been moved from.
    const std::string_view s = text_;
    std::size_t i = 0;
    SkipSpace(s, i);
    if (i >= s.size() || s[i] != '{') return;
    ++i;
    SkipSpace(s, i);
    if (i < s.size() && s[i] == '}') {
        split_ = true;
        return;
    }
    while (i < s.size()) {
        SkipSpace(s, i);
        if (i >= s.size() || s[i] != '"') return;
        const std::size_t nameStart = i + 1;
        bool escaped = false;
        // A name with escapes would need decoding before it could match a field name, so the split
        // is given up.
        if (!SkipString(s, i, escaped) || escaped) return;
        // The index is already past the closing quote. For {"ab":1} the name starts at 2 and the
        // index is 5, which gives a length of 2.
        const std::string_view name = s.substr(nameStart, i - 1 - nameStart);
        SkipSpace(s, i);
        if (i >= s.size() || s[i] != ':') return;
        ++i;
        SkipSpace(s, i);
        const std::size_t valueStart = i;
        if (!SkipValue(s, i)) return;
        members_.emplace_back(name, s.substr(valueStart, i - valueStart));
        SkipSpace(s, i);
        if (i < s.size() && s[i] == ',') {
            ++i;
            continue;
        }
        if (i < s.size() && s[i] == '}') {
            ++i;
            SkipSpace(s, i);
            // Anything but white space after the closing brace leaves the document unsplit.
            split_ = i == s.size();
        }
        return;
    }
}

std::optional<std::string_view> DocumentSections::Find(std::string_view name) const {
    std::optional<std::string_view> found;
    // No early exit, so that the last of several equal names wins.
    for (const auto& [member, value] : members_)
        if (member == name) found = value;
    return found;
}

std::string DocumentSections::For(const rt::TypeInfo& type) const {
    if (!split_) return text_;
    std::string document = "{";
    // Walks from the type up through its bases. For {"a":1,"b":2,"c":3}, a type declaring c with a
    // base declaring a gives {"c":3,"a":1}.
    for (const rt::TypeInfo* level = &type; level; level = level->BaseType()) {
        for (const rt::FieldInfo* field : level->DeclaredFields()) {
            auto value = Find(field->Name());
            if (!value) continue;
            // A length above 1 means a member already follows the opening brace.
            if (document.size() > 1) document += ',';
            document += '"';
            document += field->Name();
            document += "\":";
            document += *value;
        }
    }
    return document + "}";
}

}  // namespace Quorim
