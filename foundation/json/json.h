#pragma once
// The JSON document model in one include: every node kind and the static entry point.

#include "foundation/json/json_array.h"
#include "foundation/json/json_bool.h"
#include "foundation/json/json_lazy_creator.h"
#include "foundation/json/json_node.h"
#include "foundation/json/json_null.h"
#include "foundation/json/json_number.h"
#include "foundation/json/json_object.h"
#include "foundation/json/json_string.h"

namespace Quorim {

struct JSON {
    // Same as JSONNode::Parse.
    static JSONNodePtr Parse(std::string_view text) { return JSONNode::Parse(text); }
};

}  // namespace Quorim
