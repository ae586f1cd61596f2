#pragma once
// A progress bar whose fill is set at once or animated by a fill tween (by real time when asked,
// so it runs on while the game is paused), and two variants that also write a percentage or a
// message into a label. Main thread only.
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/tween/tween.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace Quorim {

class ProgressBarView : public engine::Behaviour {
public:
    engine::Image* _progressBarFill = nullptr;
    virtual void SetProgress(float progress, float durationSeconds, bool ignoreTimeScale);
    virtual void StopAnimation();
    // Completes when the running fill tween is killed (it is once it finishes); at once without one.
    rt::Task<void> WaitForAnimationEnd() const;

protected:
    engine::Tween::Ptr _fillBarTween;
};

class PercentProgressBarView : public ProgressBarView {
public:
    engine::Text* _progressBarText = nullptr;
    void SetProgress(float progress, float durationSeconds, bool ignoreTimeScale) override;
};

class TextualProgressBarView : public ProgressBarView {
public:
    engine::Text* _progressBarText = nullptr;
    using ProgressBarView::SetProgress;
    void SetProgress(float progress, const std::string& loadingMessage, float durationSeconds, bool ignoreTimeScale);
    void SetText(const std::string& text);
};

}  // namespace Quorim
