#pragma once
// engine::AudioClip: a sound as data: its name and length in seconds. Main thread only.
#include <memory>
#include <string>

#include "platform/engine/object.h"

namespace engine {

class AudioClip : public Object {
public:
    static std::shared_ptr<AudioClip> Create(const std::string& name, float lengthSeconds);
    float length = 0;
};

inline std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, float lengthSeconds) {
    auto c = std::make_shared<AudioClip>();
    c->set_name(name);
    c->length = lengthSeconds < 0 ? 0 : lengthSeconds;
    return c;
}

}  // namespace engine
