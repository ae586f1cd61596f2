/*
 * Logs every reported fault and keeps, until Take empties the list, those that are not left to an
 * enclosing Scope.
 */
#include "platform/engine/load_faults.h"

#include <utility>

#include "platform/engine/debug_log.h"
#include "platform/engine/scene_manager.h"

namespace engine {
namespace {

struct State {
    int depth = 0;
    std::vector<LoadFault> kept;
    std::string last;
};

State& TheState() {
    static State s;
    return s;
}

}  // namespace

void LoadFaults::Report(const std::string& file, const std::string& message, bool fatal) {
    State& s = TheState();
    s.last = message;
    if (fatal)
        Debug::LogError(message);
    else
        Debug::LogWarning(message);
    // The outermost load must have left its Scope before it reports, or its own fatal fault is
    // dropped here too. Faults that are not fatal are kept at any depth.
    if (fatal && s.depth > 0) return;
    s.kept.push_back({file, message, fatal, SceneManager::GetActiveScene().buildIndex});
}

std::vector<LoadFault> LoadFaults::Take() { return std::exchange(TheState().kept, {}); }

const std::string& LoadFaults::Last() { return TheState().last; }

LoadFaults::Scope::Scope() { ++TheState().depth; }
LoadFaults::Scope::~Scope() { --TheState().depth; }

}  // namespace engine
