/*
 * Keeps a process-wide side table from a method's address to its parameter names, written under an
 * exclusive lock and read under a shared one.
 */
#include "platform/runtime/parameter_names.h"

#include <map>
#include <mutex>
#include <shared_mutex>

#include "platform/runtime/type_info.h"

namespace rt {
namespace {
struct Table {
    std::shared_mutex mutex;
    std::map<const MethodInfo*, std::vector<std::string>> names;
};
// Built on first call, so static initialisers elsewhere can already use it.
Table& T() {
    static Table table;
    return table;
}
}  // namespace

void SetParameterNames(const TypeInfo& type, const std::string& method, std::vector<std::string> names) {
    std::unique_lock lock(T().mutex);
    // Only methods the type already lists are matched; a repeated call replaces the earlier names.
    for (const MethodInfo* m :
         type.GetMethods(BindingFlags::Instance | BindingFlags::Static | BindingFlags::Public | BindingFlags::NonPublic))
        if (m->Name() == method && m->ParameterTypes().size() == names.size()) T().names[m] = names;
}

std::string ParameterName(const MethodInfo& method, std::size_t i) {
    std::shared_lock lock(T().mutex);
    const auto it = T().names.find(&method);
    if (it != T().names.end() && i < it->second.size()) return it->second[i];
    return "arg" + std::to_string(i);
}

}  // namespace rt
