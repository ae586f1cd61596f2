#pragma once
// engine::Time: the current world's clock values, read as statics (engine::Time::deltaTime()).
// Real time comes from rt::Clock::Current(); game time advances by the frame's real delta
// (capped at maximumDeltaTime) times timeScale. Inside FixedUpdate, deltaTime() and time() give
// the physics step's values. Without a world every value is its default. Main thread only.
namespace engine {

struct TimeState {
    double time = 0;            // scaled game time at the start of the frame
    double unscaledTime = 0;    // real time since the world's first frame
    double deltaTime = 0;       // scaled delta of the frame
    double unscaledDeltaTime = 0;
    double fixedTime = 0;       // game time of the last physics step
    double fixedUnscaledTime = 0;
    double lastRealtime = 0;    // clock reading of the previous frame
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int maxPhysicsStepsPerFrame = 8;
    double accumulator = 0;     // game time not yet simulated by physics steps
    int frameCount = 0;
    int targetFrameRate = -1;   // -1: as fast as the host steps
    bool inFixedTimeStep = false;
};

namespace detail {
// The current world's clock values (null without a world); the world keeps it.
extern const TimeState* g_currentTime;
}  // namespace detail

class Time {
public:
    // Read by many behaviours every frame: inline.
    static float deltaTime() {
        const TimeState* t = detail::g_currentTime;
        if (!t) return 0;
        return t->inFixedTimeStep ? t->fixedDeltaTime : static_cast<float>(t->deltaTime);
    }
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static float timeScale();
    // Negative values are refused (0 freezes game time).
    static void set_timeScale(float s);
    static float fixedDeltaTime();
    // Also trims time already accumulated for physics steps to one new step, so shortening the
    // step never replays a backlog of old game time as many tiny steps.
    static void set_fixedDeltaTime(float s);
    static float fixedTime();
    // fixedDeltaTime / timeScale: the physics step in real time (fixedDeltaTime when frozen).
    static float fixedUnscaledDeltaTime();
    static double fixedUnscaledTime();
    static float maximumDeltaTime();
    static void set_maximumDeltaTime(float s);
    static int frameCount();
    static int targetFrameRate();
    static void set_targetFrameRate(int fps);
    static bool inFixedTimeStep();
};

}  // namespace engine
