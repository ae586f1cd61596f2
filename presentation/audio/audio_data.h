#pragma once
// The audio catalogue's records: a clip by text identifier (ClipId), one clip with its playback
// parameters (AudioClipData), the categories loaded and released together, and the groups that
// pick one clip per play. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/addressables/addressables.h"
#include "platform/engine/math.h"

namespace Quorim {

class ClipId {
public:
    ClipId() = default;
    explicit ClipId(std::string id) : Id(std::move(id)) {}
    std::string Id;
    bool IsValid() const { return !Id.empty(); }
    bool Equals(const ClipId& o) const { return Id == o.Id; }
    bool operator==(const ClipId& o) const { return Id == o.Id; }
    bool operator==(const std::string& text) const { return Id == text; }
    size_t GetHashCode() const { return std::hash<std::string>()(Id); }
};

// The logarithmic roll-off: (distance, gain) keys.
std::vector<engine::Vector2> LogarithmicRollOffAnimationCurve();

struct AudioClipData {
    std::string ClipId;
    engine::AssetReference ReferencedClip;
    bool Loop = false;
    int32_t Priority = 128;
    float Volume = 1;
    float Pitch = 1;
    float SpatialBlend = 1;
    float DopplerLevel3D = 1;
    int32_t Spread3D = 0;
    float MinDistance3D = 1;
    float MaxDistance3D = 500;
    float ChanceToTrigger = 100;
    float DelayToTrigger = 0;
    std::vector<engine::Vector2> VolumeCurve3D = LogarithmicRollOffAnimationCurve();
};

struct AudioCategory {
    std::string Id;
    std::vector<AudioClipData> Clips;
};

struct AudioGroup {
    std::string Id;
    bool RandomOrder = true;
    std::vector<std::string> Clips;
    // One record reused for every answer.
    const ClipId& GetNextClip();

private:
    ClipId _clipId;
    int32_t _currentAudioClipIndex = 0;
};

}  // namespace Quorim
