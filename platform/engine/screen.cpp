/*
 * Keeps one process-wide screen description that the host writes and other code reads from any
 * thread. Locked() runs a function on it under the mutex, while the getters of single values skip
 * the lock and load one atomic.
 */
#include "platform/engine/screen.h"

#include <atomic>
#include <mutex>
#include <optional>

namespace engine {
namespace {

// The values read on every frame are atomics, so reading one takes no lock; writes, and the safe
// area that is read together with the size, go through the mutex.
struct ScreenState {
    std::atomic<int> width{1080};
    std::atomic<int> height{1920};
    std::atomic<float> dpi{420.0f};
    std::atomic<ScreenOrientation> orientation{ScreenOrientation::Portrait};
    std::optional<Rect> safeArea;
};

std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
ScreenState& State() {
    static ScreenState s;
    return s;
}

// The result is returned by value, so it does not refer to the state after the lock is released.
// fn must not call Locked() again, as std::mutex is not recursive.
template <class Fn>
auto Locked(Fn&& fn) {
    std::lock_guard lock(Mutex());
    return fn(State());
}

}  // namespace

int Screen::width() { return State().width.load(); }
int Screen::height() { return State().height.load(); }
float Screen::dpi() { return State().dpi.load(); }
ScreenOrientation Screen::orientation() { return State().orientation.load(); }
Rect Screen::safeArea() {
    return Locked([](ScreenState& s) {
        return s.safeArea ? *s.safeArea : Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    });
}
// One lock covers both writes, so safeArea() cannot pair a new width with an old height. A safe
// area set earlier stays as it is.
void Screen::SetResolution(int w, int h) {
    Locked([&](ScreenState& s) {
        s.width = w;
        s.height = h;
    });
}
void Screen::SetDpi(float d) { Locked([&](ScreenState& s) { s.dpi = d; }); }
void Screen::SetOrientation(ScreenOrientation o) { Locked([&](ScreenState& s) { s.orientation = o; }); }
void Screen::SetSafeArea(const Rect& area) { Locked([&](ScreenState& s) { s.safeArea = area; }); }
void Screen::ClearSafeArea() { Locked([](ScreenState& s) { s.safeArea.reset(); }); }
void Screen::Reset() {
    Locked([](ScreenState& s) {
        // A fresh state supplies the defaults, so they are written once, in ScreenState.
        const ScreenState defaults;
        s.width = defaults.width.load();
        s.height = defaults.height.load();
        s.dpi = defaults.dpi.load();
        s.orientation = defaults.orientation.load();
        s.safeArea.reset();
    });
}

}  // namespace engine
