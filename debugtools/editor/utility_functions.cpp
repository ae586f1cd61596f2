#include "debugtools/editor/utility_functions.h"

#include <cmath>
#include <cstdio>

#include "debugtools/editor/in_game_editor.h"
#include "debugtools/editor/in_game_editor_ui.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/text.h"
#include "services/editor_flags/in_game_editor.h"

namespace Quorim::InGame::Editor {

engine::Color FPSCounter::ColorFor(int fps) {
    if (fps < 30) return {1, 0, 0, 1};
    if (fps < 50) return {1, 235.f / 255, 4.f / 255, 1};
    return {0, 1, 0, 1};
}

void FPSCounter::OnEnable() {
    if (!Quorim::InGameEditor::IsAvailable) {
        gameObject()->SetActive(false);
        return;
    }
    StartCoroutine(Measure());
}

engine::Routine FPSCounter::Measure() {
    _lastFrameCount = engine::Time::frameCount();
    _lastTime = engine::Time::realtimeSinceStartupAsDouble();
    for (;;) {
        co_await engine::WaitForSecondsRealtime{frequency};
        const double seconds = engine::Time::realtimeSinceStartupAsDouble() - _lastTime;
        const int fps = static_cast<int>(std::nearbyint((engine::Time::frameCount() - _lastFrameCount) / seconds));
        if (text) {
            if (showFrameTiming) {
                ++_frameCount;  // the platform gives no frame timings: the previous (zero) times stay
                char buf[96];
                std::snprintf(buf, sizeof buf, "%d GPU: %.2f CPU: %.2f", fps, _gpuFrameTime, _cpuFrameTime);
                text->text = buf;
            } else {
                text->text = std::to_string(fps);
            }
            text->color = ColorFor(fps);
        }
        _lastFrameCount = engine::Time::frameCount();
        _lastTime = engine::Time::realtimeSinceStartupAsDouble();
    }
}

void UtilityFunctions::Awake() {
    engine::Object::DontDestroyOnLoad(gameObject());
    InGameEditor* s = InGameEditor::Instance();
    showConsole = !s->openEditorButtonVariables.isInvisible;
    showFPS = s->showFPSCounter.enabled;
    showMemory = s->showMemory.enabled;
}

void UtilityFunctions::Apply() {
    InGameEditor* s = InGameEditor::Instance();
    if (console) console->SetActive(showConsole);
    if (fpsCounter) {
        fpsCounter->gameObject()->SetActive(showFPS);
        fpsCounter->showFrameTiming = showFrameTiming;
    }
    s->openEditorButtonVariables.isInvisible = !showConsole;
    if (s->EditorCanvas) s->EditorCanvas->SetupButton(s->openEditorButtonVariables);
}

}  // namespace Quorim::InGame::Editor
