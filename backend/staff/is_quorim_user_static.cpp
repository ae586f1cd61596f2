#include "backend/staff/is_quorim_user_static.h"

#include <mutex>

#include "platform/engine/preferences.h"

namespace Quorim {
namespace {

std::mutex& Lock() {
    static std::mutex m;
    return m;
}
std::optional<bool>& Memory() {
    static std::optional<bool> value;
    return value;
}

}  // namespace

bool IsQuorimUserStatic::IsQuorimUser() {
    std::lock_guard lock(Lock());
    if (!Memory()) Memory() = engine::Preferences::GetInt(PLAYER_PREF_KEY, 0) > 0;
    return *Memory();
}

void IsQuorimUserStatic::SetIsQuorimUser(bool value) {
    std::lock_guard lock(Lock());
    Memory() = value;
    engine::Preferences::SetInt(PLAYER_PREF_KEY, value ? 1 : 0);
}

bool IsQuorimUserStatic::GetCachedIsQuorimer() { return engine::Preferences::GetInt(PLAYER_PREF_KEY, 0) > 0; }

void IsQuorimUserStatic::ResetForTests() {
    std::lock_guard lock(Lock());
    Memory().reset();
}

}  // namespace Quorim
