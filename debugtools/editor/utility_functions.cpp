/*
 * Runs the on-screen read-outs for frame rate and memory and applies the switches that turn them
 * on and off. Enabling a read-out starts a coroutine that samples the engine and writes text and
 * colour. UtilityFunctions copies the saved settings into its switches in Awake; later changes to
 * them take effect when Apply is called.
 */
#include "debugtools/editor/utility_functions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "debugtools/editor/in_game_editor.h"
#include "debugtools/editor/in_game_editor_ui.h"
#include "foundation/scene_object_extensions.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/runtime/culture.h"
#include "platform/runtime/number_format.h"
#include "presentation/layout/safe_area_container.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/text.h"
#include "services/editor_flags/in_game_editor.h"

namespace Quorim::InGame::Editor {

engine::Color FPSCounter::ColorFor(int fps) {
    // The bounds belong to the better band: 29 is red, 30 and 49 are yellow, 50 is green.
    if (fps < 30) return {1, 0, 0, 1};
    if (fps < 50) return {1, 235.f / 255, 4.f / 255, 1};
    return {0, 1, 0, 1};
}

void FPSCounter::OnEnable() {
    // Where the in-game editor is unavailable, the counter switches its own object off and starts
    // no measurement.
    if (!Quorim::InGameEditor::IsAvailable) {
        gameObject()->SetActive(false);
        return;
    }
    // The position is set, not shifted, so enabling the counter repeatedly does not move it
    // further down.
    if (DeviceNotchChecker::HasNotch())
        if (auto* rect = SceneObjectExtensions::GetRectTransform(gameObject())) rect->set_anchoredPosition({0, -120});
    StartCoroutine(Measure());
}

void FPSCounter::ReadFrameTimings() {
    ++_frameCount;
    // This counts calls, not rendered frames: Measure calls it once per interval while frame
    // timing is shown. The first two readings therefore still show the initial 0.00.
    if (_frameCount <= 2) return;
    engine::FrameTimingManager::CaptureFrameTimings();
    const unsigned got = engine::FrameTimingManager::GetLatestTimings(NUM_FRAME_TIMINGS, _frameTimings.data());
    if (got < NUM_FRAME_TIMINGS) {
        engine::Debug::Log("Skipping frame " + std::to_string(_frameCount) + ", didn't get enough frame timings.");
        return;
    }
    _gpuFrameTime = _frameTimings[0].gpuFrameTime;
    _cpuFrameTime = _frameTimings[0].cpuFrameTime;
}

engine::Routine FPSCounter::Measure() {
    // The starting point is taken before the loop so that the first interval has something to be
    // measured against.
    _lastFrameCount = engine::Time::frameCount();
    _lastTime = engine::Time::realtimeSinceStartupAsDouble();
    for (;;) {
        co_await engine::WaitForSecondsRealtime{frequency};
        const double seconds = engine::Time::realtimeSinceStartupAsDouble() - _lastTime;
        // Divides by the time that really passed, since the wait can overrun frequency: 31 frames
        // in 0.52 s give 59.6, shown as 60.
        const int fps = static_cast<int>(std::nearbyint((engine::Time::frameCount() - _lastFrameCount) / seconds));
        if (text) {
            if (showFrameTiming) {
                ReadFrameTimings();
                char buf[96];
                std::snprintf(buf, sizeof buf, "%d GPU: %.2f CPU: %.2f", fps, _gpuFrameTime, _cpuFrameTime);
                text->text = buf;
            } else {
                text->text = std::to_string(fps);
            }
            text->color = ColorFor(fps);
        }
        // Read again after the text is written, so that work does not count towards the next
        // interval.
        _lastFrameCount = engine::Time::frameCount();
        _lastTime = engine::Time::realtimeSinceStartupAsDouble();
    }
}

void MemoryConsumption::OnEnable() {
    _totalReserved = engine::ProfilerRecorder::StartNew(engine::ProfilerCategory::Memory, "Total Reserved Memory");
    _gcReserved = engine::ProfilerRecorder::StartNew(engine::ProfilerCategory::Memory, "GC Reserved Memory");
    _systemUsed = engine::ProfilerRecorder::StartNew(engine::ProfilerCategory::Memory, "System Used Memory");
    if (_text) _text->gameObject()->SetActive(true);
    // Must be set before the coroutine starts, because its loop checks the flag first and would
    // otherwise end at once.
    _running = true;
    StartCoroutine(UpdateRoutine());
}

void MemoryConsumption::OnDisable() {
    for (engine::ProfilerRecorder* r : {&_totalReserved, &_gcReserved, &_systemUsed}) r->Dispose();
    // When the text sits on this same object it stays active, as switching it off would take this
    // component down too.
    if (_text && _text->gameObject() != gameObject()) _text->gameObject()->SetActive(false);
    _running = false;
}

engine::Routine MemoryConsumption::UpdateRoutine() {
    while (_running) {
        // An invalid counter is passed on as -1, which Show leaves out of the text.
        auto read = [](const engine::ProfilerRecorder& r) { return r.Valid() ? r.LastValue() : std::int64_t{-1}; };
        Show(read(_totalReserved), read(_gcReserved), read(_systemUsed));
        co_await engine::NextFrame{};
    }
}

void MemoryConsumption::Show(std::int64_t totalReserved, std::int64_t gcReserved, std::int64_t systemUsed) {
    std::string text;
    text.reserve(500);
    const std::pair<const char*, std::int64_t> lines[] = {{"TotRM ", totalReserved}, {"GCRM ", gcReserved}, {"SysUM ", systemUsed}};
    for (const auto& [label, value] : lines)
        if (value >= 0) text += std::string(label) + ToSize(static_cast<double>(value), SizeUnits::MB) + "\n";
    statsText = text;
    const double low = _minMemory * moConvertor, high = _maxMemory * moConvertor;
    float t = 0;
    // Equal ends would divide by zero, and an invalid reading has no place on the scale; both keep
    // t at 0, the low colour. With the default 0 to 4096 scale, 1024 MB gives 0.25.
    if (high != low && systemUsed >= 0)
        t = std::clamp(static_cast<float>((static_cast<double>(systemUsed) - low) / (high - low)), 0.0f, 1.0f);
    if (_text) {
        _text->text = statsText;
        _text->color = colorGradient(t);
    }
}

std::string MemoryConsumption::ToSize(double value, SizeUnits unit) {
    static const char* const names[] = {"Byte", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
    // The unit's number is both the power of 1024 and the index into names, so the enum and this
    // table must keep the same order. 1572864 bytes in MB come out as 1.50MB, with the current
    // culture's decimal separator.
    const int u = static_cast<int>(unit);
    return rt::FormatDouble(value / std::pow(1024.0, u), "F2", rt::Culture::Current()) + names[u];
}

void UtilityFunctions::Awake() {
    engine::Object::DontDestroyOnLoad(gameObject());
    InGameEditor* s = InGameEditor::Instance();
    // The setting is stored the other way round, as invisibility, so it is inverted here and again
    // in Apply.
    showConsole = !s->openEditorButtonVariables.isInvisible;
    showFPS = s->showFPSCounter.enabled;
    showMemory = s->showMemory.enabled;
}

void UtilityFunctions::Apply() {
    InGameEditor* s = InGameEditor::Instance();
    if (console) console->SetActive(showConsole);
    if (fpsCounter) {
        // Activating the object leads to FPSCounter::OnEnable, which starts measuring.
        fpsCounter->gameObject()->SetActive(showFPS);
        fpsCounter->showFrameTiming = showFrameTiming;
    }
    if (memoryConsumption) memoryConsumption->set_enabled(showMemory);
    // Written before SetupButton, which is given these variables and would otherwise get the old
    // visibility.
    s->openEditorButtonVariables.isInvisible = !showConsole;
    if (s->EditorCanvas) s->EditorCanvas->SetupButton(s->openEditorButtonVariables);
}

}  // namespace Quorim::InGame::Editor
