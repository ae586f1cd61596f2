#pragma once
// Whether the engine's own serializer can store a value of a type (lists of lists are unwrapped to
// their element type). Threading: reads the type registry; any thread.
#include "platform/runtime/type_info.h"

namespace Quorim::DataCacheLocalNS {

class TypeExtensions {
public:
    static bool IsEngineSerialized(const rt::TypeInfo& type);
};

}  // namespace Quorim::DataCacheLocalNS
