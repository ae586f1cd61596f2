#pragma once
// The parameter names of registered methods, as the code names them; the type registry itself
// keeps only the parameter types. Registered beside the method's registration:
//     rt::SetParameterNames(rt::TypeOf<Panel>(), "Rename", {"text", "count"});
// Threading: set during registration, before other threads read; reads are then safe anywhere.
#include <cstddef>
#include <string>
#include <vector>

namespace rt {

class MethodInfo;
class TypeInfo;

// Names every method `method` of `type` (all its overloads with as many parameters as names).
void SetParameterNames(const TypeInfo& type, const std::string& method, std::vector<std::string> names);
// The name of parameter i; "arg<i>" when none was registered.
std::string ParameterName(const MethodInfo& method, std::size_t i);

}  // namespace rt
