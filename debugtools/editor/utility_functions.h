#pragma once
// The overlay's utility pieces: the frames-per-second counter (real-time intervals, halves to
// even, coloured by rate) and the exposed "Utility" switches, among them the one that makes every
// invocation close the editor. Main thread only.
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/routine.h"

namespace engine {
class Text;
class GameObject;
}  // namespace engine

namespace Quorim::InGame::Editor {

class FPSCounter : public engine::Behaviour {
public:
    float frequency = 0.5f;
    engine::Text* text = nullptr;
    bool showFrameTiming = false;
    void OnEnable() override;
    // The text colour for a measured rate.
    static engine::Color ColorFor(int fps);

private:
    engine::Routine Measure();
    int _lastFrameCount = 0;
    double _lastTime = 0;
    std::uint32_t _frameCount = 0;
    double _gpuFrameTime = 0, _cpuFrameTime = 0;
};

class UtilityFunctions : public engine::Behaviour {
public:
    static inline bool closeAfterInvokingMethod = false;
    bool showConsole = false, showFPS = false, showFrameTiming = false, showMemory = false;
    engine::GameObject* console = nullptr;
    FPSCounter* fpsCounter = nullptr;
    void Awake() override;
    void Apply();
};

}  // namespace Quorim::InGame::Editor
