#pragma once
// engine::ILoadValidated: a component that checks its own editor data once a template or scene file
// has been built. The builder (prefab.cpp) calls OnLoadValidate on every component of the built tree
// that implements it, after all of the tree's fields, references included, are set and before the
// tree's behaviours wake, passing the file being built, so a fault can be reported as
// "<file>: <field>: <what>". Throwing engine::LoadError fails the build like any other load fault;
// a component that can run on with a fallback logs instead. Main thread only.
//
// engine::LeaveOutFaultyEntries: an attribute on a list field of references (RT_ATTRIBUTE after its
// RT_FIELD) whose entries that fail to load are left out of the list, each reported as a load
// fault that is not fatal (load_faults.h), instead of failing the whole file.
#include <string>

#include "platform/runtime/type_info.h"

namespace engine {

class LeaveOutFaultyEntries : public rt::Attribute {};

class ILoadValidated {
public:
    virtual ~ILoadValidated() = default;
    virtual void OnLoadValidate(const std::string& file) = 0;
};

}  // namespace engine
