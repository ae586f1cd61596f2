// Any input must give a node, nothing, or a parse error: never a crash, a hang or runaway recursion.
// What parses is written back (compact and indented), parsed again and copied through the binary form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/json/json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Quorim::JSONNode;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Quorim::JSONNodePtr node;
    try {
        node = JSONNode::Parse(text);
    } catch (const Quorim::JSONParseException&) {
        return 0;
    }
    if (!node) return 0;
    const std::string compact = node->ToString();
    const std::string indented = node->ToString(2);
    // Written text always reads back. A 15-digit number may read back as an exact integer, which is
    // then written in full, so the text settles after one more round.
    const Quorim::JSONNodePtr again = JSONNode::Parse(compact);
    if (!again) std::abort();
    const std::string settled = again->ToString();
    const Quorim::JSONNodePtr third = JSONNode::Parse(settled);
    if (!third || third->ToString() != settled) std::abort();
    const Quorim::JSONNodePtr fromIndented = JSONNode::Parse(indented);
    if (!fromIndented || fromIndented->ToString() != settled) std::abort();
    const Quorim::JSONNodePtr copy = node->Clone();
    if (!copy) std::abort();
    return 0;
}
