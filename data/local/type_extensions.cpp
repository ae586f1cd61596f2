/*
 * Peels nested lists down to their innermost element type and accepts or refuses the whole type by
 * that one alone.
 */
#include "data/local/type_extensions.h"

#include "platform/runtime/type_registry.h"

namespace Quorim::DataCacheLocalNS {

namespace {

bool IsEngineScalar(const rt::TypeInfo& type) {
    switch (type.Code()) {
        case rt::TypeCode::Boolean:
        case rt::TypeCode::Byte:
        case rt::TypeCode::Single:
        case rt::TypeCode::Int32:
        case rt::TypeCode::String: return true;
        default: return false;
    }
}

}  // namespace

bool TypeExtensions::IsEngineSerialized(const rt::TypeInfo& type) {
    const rt::TypeInfo* t = &type;
    while (t->IsGenericType()) {
        // A list of lists of int takes two passes and ends at Int32; another generic type, or a
        // list without arguments, is refused.
        if (t->GetGenericTypeDefinition() != &rt::ListDefinition() || t->GetGenericArguments().empty()) return false;
        t = t->GetGenericArguments().front();
    }
    if (t->IsEnum() || t->IsValueType() || t->IsEngineObject()) return true;
    if (IsEngineScalar(*t)) return true;
    // Arrays are not peeled like lists: int[] passes, int[][] does not.
    return t->IsArray() && IsEngineScalar(*t->GetElementType());
}

}  // namespace Quorim::DataCacheLocalNS
