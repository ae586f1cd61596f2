#include "platform/engine/screen.h"

#include <mutex>
#include <optional>

namespace engine {
namespace {

struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 420.0f;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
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

template <class Fn>
auto Locked(Fn&& fn) {
    std::lock_guard lock(Mutex());
    return fn(State());
}

}  // namespace

int Screen::width() { return Locked([](ScreenState& s) { return s.width; }); }
int Screen::height() { return Locked([](ScreenState& s) { return s.height; }); }
float Screen::dpi() { return Locked([](ScreenState& s) { return s.dpi; }); }
ScreenOrientation Screen::orientation() { return Locked([](ScreenState& s) { return s.orientation; }); }
Rect Screen::safeArea() {
    return Locked([](ScreenState& s) {
        return s.safeArea ? *s.safeArea : Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    });
}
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
void Screen::Reset() { Locked([](ScreenState& s) { s = ScreenState{}; }); }

}  // namespace engine
