/*
 * Supplies the default distance curve for clips and picks the clip a group plays next, at random
 * or in rotation.
 */
#include "presentation/audio/audio_data.h"

#include "platform/engine/random.h"

namespace Quorim {

std::vector<engine::Vector2> LogarithmicRollOffAnimationCurve() {
    // Gain falls roughly as 1/distance, 0.125 at 8, and reaches 0 at 500, the default
    // MaxDistance3D.
    return {{1, 1},        {2, 0.5f},       {4, 0.25f},       {8, 0.125f},    {16, 0.067f},
            {32, 0.0335f}, {64, 0.01675f},  {128, 0.008375f}, {256, 0.00419f}, {500, 0}};
}

const ClipId& AudioGroup::GetNextClip() {
    const int count = static_cast<int>(Clips.size());
    if (count == 0) {
        // An empty group answers with an id that fails IsValid.
        _clipId.Id.clear();
        return _clipId;
    }
    int index;
    if (RandomOrder) {
        index = engine::Random::Range(0, count);
    } else {
        _currentAudioClipIndex++;
        if (_currentAudioClipIndex >= count) _currentAudioClipIndex = 0;
        index = _currentAudioClipIndex;
    }
    _clipId.Id = Clips[static_cast<size_t>(index)];
    return _clipId;
}

}  // namespace Quorim
