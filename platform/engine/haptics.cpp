/*
 * Keeps a support flag and a list of requested plays in main-thread globals.
 */
#include "platform/engine/haptics.h"

namespace engine {

namespace {
bool g_supported = true;
std::vector<HapticPlay> g_played;
}  // namespace

bool Haptics::DeviceSupportsHaptics() { return g_supported; }
void Haptics::Play(HapticPattern pattern, bool defaultToRegularVibrate, bool allowRumble, int controllerId) {
    // Recorded even when support is switched off; callers are expected to ask
    // DeviceSupportsHaptics themselves.
    g_played.push_back({pattern, defaultToRegularVibrate, allowRumble, controllerId});
}
void Haptics::SetSupported(bool supported) { g_supported = supported; }
std::vector<HapticPlay> Haptics::Played() { return g_played; }
void Haptics::Reset() {
    g_supported = true;
    g_played.clear();
}

}  // namespace engine
