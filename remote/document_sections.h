#pragma once
// The top-level members of a remote document, found once: a typed read then parses only the
// members its type declares instead of the whole document (the other members would be skipped by
// the reader anyway). A text that is not one JSON object, or whose member names hold escapes, is
// not split; readers then take the whole text as before.
// Plain value; not thread-safe.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {
class TypeInfo;
}

namespace Quorim {

class DocumentSections {
public:
    DocumentSections() = default;
    explicit DocumentSections(std::string text);

    bool IsSplit() const { return split_; }
    const std::string& Text() const { return text_; }
    // The member's JSON text (the last one when the name repeats, as the reader keeps).
    std::optional<std::string_view> Find(std::string_view name) const;
    // A document holding only the members the type declares (its bases' included), for the reader;
    // the whole text when it could not be split.
    std::string For(const rt::TypeInfo& type) const;

private:
    std::string text_;
    std::vector<std::pair<std::string_view, std::string_view>> members_;
    bool split_ = false;
};

}  // namespace Quorim
