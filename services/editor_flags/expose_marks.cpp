/*
 * Looks up expose marks by walking the type registry from a type or member towards its root class
 * and returning the first mark met, or null. Properties and methods share one template; each
 * supplies how to list a base's members and what, besides the name, makes two members the same.
 */
#include "services/editor_flags/expose_marks.h"

namespace Quorim {
namespace {

// The member of that kind a base class declares and `member` overrides, nearest base first.
template <class A, class M, class List, class Same>
const A* MarkUpTheChain(const M& member, List declared, Same same) {
    if (const A* own = member.template GetAttribute<A>()) return own;
    if (member.IsStatic()) return nullptr;
    // A matching base member without a mark does not end the walk: if C overrides B, B overrides A
    // and only A's member is marked, C gets A's mark.
    for (const rt::TypeInfo* b = member.DeclaringType().BaseType(); b; b = b->BaseType()) {
        for (const M* m : declared(*b)) {
            if (m->IsStatic() || !m->IsPublic() || m->Name() != member.Name() || !same(*m)) continue;
            if (const A* a = m->template GetAttribute<A>()) return a;
        }
    }
    return nullptr;
}

}  // namespace

const ExposeClassAttribute* ExposeMarks::ClassMark(const rt::TypeInfo& type) {
    for (const rt::TypeInfo* t = &type; t; t = t->BaseType())
        if (const auto* a = t->GetAttribute<ExposeClassAttribute>()) return a;
    return nullptr;
}

const ExposeFieldAttribute* ExposeMarks::FieldMark(const rt::FieldInfo& field) {
    return field.GetAttribute<ExposeFieldAttribute>();
}

const ExposePropertyAttribute* ExposeMarks::PropertyMark(const rt::PropertyInfo& property) {
    auto declared = [](const rt::TypeInfo& t) { return t.GetProperties(rt::BindingFlags::Instance | rt::BindingFlags::Public); };
    return MarkUpTheChain<ExposePropertyAttribute>(property, declared, [](const rt::PropertyInfo&) { return true; });
}

const ExposeMethodAttribute* ExposeMarks::MethodMark(const rt::MethodInfo& method) {
    auto declared = [](const rt::TypeInfo& t) { return t.GetMethods(rt::BindingFlags::Instance | rt::BindingFlags::Public); };
    // Parameter types are compared so that an overload Set(int) does not take the mark of a base's
    // Set(string).
    return MarkUpTheChain<ExposeMethodAttribute>(
        method, declared, [&](const rt::MethodInfo& m) { return m.ParameterTypes() == method.ParameterTypes(); });
}

}  // namespace Quorim
