#pragma once
// The platform's virtual-camera package as the camera service uses it: a virtual camera with a
// priority (the highest one drives the view through the brain), its noise stage (amplitude and
// frequency gains of a Perlin shake) and its recomposer (a zoom scale). Nothing is rendered here:
// the values are kept for whoever reads them. Main thread only.
#include <memory>

#include "platform/engine/behaviour.h"

namespace engine {

class VirtualCameraNoise {
public:
    float amplitudeGain = 0;
    float frequencyGain = 0;
};

class VirtualCamera : public Behaviour {
public:
    int Priority = 10;
    // The noise stage, or null before one was added.
    VirtualCameraNoise* GetNoise() const { return noise_.get(); }
    VirtualCameraNoise* AddNoise() {
        if (!noise_) noise_ = std::make_unique<VirtualCameraNoise>();
        return noise_.get();
    }

private:
    std::unique_ptr<VirtualCameraNoise> noise_;
};

class VirtualCameraRecomposer : public Behaviour {
public:
    float zoomScale = 1;
};

class VirtualCameraBrain : public Behaviour {};

}  // namespace engine
