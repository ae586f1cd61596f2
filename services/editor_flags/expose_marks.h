#pragma once
// The expose marks as the debug editor reads them: a class counts as marked when it or one of its
// base classes carries ExposeClassAttribute; a property or method counts as marked when it carries
// the member mark or overrides (same name; for methods, the same parameter types) a non-private
// instance member of a base class that carries it. Fields are never overridden: their own mark.
// Threading: reads of the type registry only; any thread once registration is done.
#include "platform/runtime/type_info.h"
#include "services/editor_flags/expose_attributes.h"

namespace Quorim {

class ExposeMarks {
public:
    static const ExposeClassAttribute* ClassMark(const rt::TypeInfo& type);
    static const ExposeFieldAttribute* FieldMark(const rt::FieldInfo& field);
    static const ExposePropertyAttribute* PropertyMark(const rt::PropertyInfo& property);
    static const ExposeMethodAttribute* MethodMark(const rt::MethodInfo& method);
};

}  // namespace Quorim
