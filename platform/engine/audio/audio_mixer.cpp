#include "platform/engine/audio/audio_mixer.h"

namespace engine {

AudioMixer* AudioMixerGroup::audioMixer() const { return static_cast<AudioMixer*>(mixer_.lock().get()); }

std::string AudioMixerGroup::path() const { return parent_ ? parent_->path() + "/" + name() : name(); }

std::shared_ptr<AudioMixer> AudioMixer::Create(const std::string& name) {
    auto m = std::make_shared<AudioMixer>();
    m->set_name(name);
    return m;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(const std::string& name, AudioMixerGroup* parent) {
    auto g = std::make_shared<AudioMixerGroup>();
    g->set_name(name);
    g->mixer_ = weak_from_this();
    g->parent_ = parent;
    groups_.push_back(g);
    return g;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(const std::string& path) const {
    std::vector<AudioMixerGroup*> out;
    if (path.empty()) return out;
    for (auto& g : groups_) {
        std::string full = "/" + g->path() + "/";
        if (full.find("/" + path + "/") != std::string::npos) out.push_back(g.get());
    }
    return out;
}

void AudioMixer::ExposeParameter(const std::string& name, float value) { parameters_[name] = {value, value, nullptr}; }

void AudioMixer::ExposeVolume(const std::string& name, AudioMixerGroup* group) {
    float v = group ? group->volumeDb : 0;
    parameters_[name] = {v, v, group};
}

bool AudioMixer::SetFloat(const std::string& name, float value) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    it->second.value = value;
    if (it->second.group) it->second.group->volumeDb = value;
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    value = it->second.value;
    return true;
}

bool AudioMixer::ClearFloat(const std::string& name) {
    auto it = parameters_.find(name);
    return it != parameters_.end() && SetFloat(name, it->second.initial);
}

}  // namespace engine
