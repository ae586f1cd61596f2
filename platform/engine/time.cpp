/*
 * Serves the static clock values from the current world's TimeState. Getters go through Read,
 * which falls back to defaults without a world; setters go through Write, which then gives null,
 * so the new value is dropped. Real time since startup bypasses both and asks the runtime clock.
 */
#include "platform/engine/time.h"

#include <algorithm>

#include "platform/engine/world.h"
#include "platform/runtime/clock.h"

namespace engine {

const TimeState* detail::g_currentTime = nullptr;

namespace {

const TimeState& Read() {
    static const TimeState defaults;
    const TimeState* t = detail::g_currentTime;
    return t ? *t : defaults;
}

TimeState* Write() {
    World* w = World::Current();
    return w ? &w->time() : nullptr;
}

}  // namespace

float Time::unscaledDeltaTime() {
    const auto& t = Read();
    return t.inFixedTimeStep ? fixedUnscaledDeltaTime() : static_cast<float>(t.unscaledDeltaTime);
}
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
    const auto& t = Read();
    return t.inFixedTimeStep ? t.fixedTime : t.time;
}
float Time::unscaledTime() { return static_cast<float>(Read().unscaledTime); }
double Time::unscaledTimeAsDouble() { return Read().unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
double Time::realtimeSinceStartupAsDouble() { return rt::Clock::Current().RealtimeSinceStartup(); }
float Time::timeScale() { return Read().timeScale; }
void Time::set_timeScale(float s) {
    // Zero is accepted, while a NaN fails the comparison and is ignored like a negative value.
    if (auto* t = Write(); t && s >= 0) t->timeScale = s;
}
float Time::fixedDeltaTime() { return Read().fixedDeltaTime; }
void Time::set_fixedDeltaTime(float s) {
    auto* t = Write();
    // Written as a negated test so that NaN is refused too; s <= 0 would let it through.
    if (!t || !(s > 0)) return;
    t->fixedDeltaTime = s;
    // With 0.05 s accumulated, a new step of 0.01 leaves 0.01: one step instead of five.
    t->accumulator = std::min(t->accumulator, static_cast<double>(s));
}
float Time::fixedTime() { return static_cast<float>(Read().fixedTime); }
float Time::fixedUnscaledDeltaTime() {
    const auto& t = Read();
    // A 0.02 step at timeScale 0.5 lasts 0.04 s of real time. The test avoids dividing by zero
    // while time is frozen.
    return t.timeScale > 0 ? t.fixedDeltaTime / t.timeScale : t.fixedDeltaTime;
}
double Time::fixedUnscaledTime() { return Read().fixedUnscaledTime; }
float Time::maximumDeltaTime() { return Read().maximumDeltaTime; }
void Time::set_maximumDeltaTime(float s) {
    if (auto* t = Write(); t && s > 0) t->maximumDeltaTime = s;
}
int Time::frameCount() { return Read().frameCount; }
int Time::targetFrameRate() { return Read().targetFrameRate; }
void Time::set_targetFrameRate(int fps) {
    if (auto* t = Write()) t->targetFrameRate = fps;
}
bool Time::inFixedTimeStep() { return Read().inFixedTimeStep; }

}  // namespace engine
