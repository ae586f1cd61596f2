/*
 * Sets a bar's fill at once or through a tween, which callers can stop or await. The percentage
 * and text variants pass the fill to the base method and write their label straight away, so the
 * label shows the target while the fill is still moving.
 */
#include "presentation/ui/progress_bar_view.h"

#include <cmath>

namespace Quorim {

void ProgressBarView::SetProgress(float progress, float durationSeconds, bool ignoreTimeScale) {
    // The old tween goes first, or it would keep writing its own fill over the new value.
    StopAnimation();
    if (!_progressBarFill) return;
    if (durationSeconds <= 0) {
        _progressBarFill->set_fillAmount(progress);
        return;
    }
    _fillBarTween = engine::Tweens::FillAmount(_progressBarFill, progress, durationSeconds);
    _fillBarTween->SetUpdate(ignoreTimeScale);
}

void ProgressBarView::StopAnimation() {
    if (_fillBarTween) _fillBarTween->Kill(false);
}

rt::Task<void> ProgressBarView::WaitForAnimationEnd() const {
    return _fillBarTween ? _fillBarTween->AsyncWaitForKill() : rt::CompletedTask();
}

void PercentProgressBarView::SetProgress(float progress, float durationSeconds, bool ignoreTimeScale) {
    ProgressBarView::SetProgress(progress, durationSeconds, ignoreTimeScale);
    // Halves go to the even neighbour (12.5 gives 12).
    const double percent = std::nearbyint(progress * 100.0f);
    // 0.375 gives 37.5 and shows 38%. Nothing is clamped here, so 1.2 shows 120%.
    if (_progressBarText) _progressBarText->text = std::to_string(static_cast<long long>(percent)) + "%";
}

void TextualProgressBarView::SetProgress(float progress, const std::string& loadingMessage, float durationSeconds,
                                         bool ignoreTimeScale) {
    ProgressBarView::SetProgress(progress, durationSeconds, ignoreTimeScale);
    SetText(loadingMessage);
}

void TextualProgressBarView::SetText(const std::string& text) {
    if (_progressBarText) _progressBarText->text = text;
}

}  // namespace Quorim
