/*
 * Builds a mixer's group tree and named parameters, by direct calls or from loaded lists in
 * OnLoadValidate, then reads and writes volumes through them. The mixer owns its groups in a flat
 * list; parent links and parameter bindings are raw pointers, while a group refers back to its
 * mixer weakly. Groups have to be added before volumes are exposed on them or snapshots applied,
 * because paths are resolved at that moment.
 */
#include "platform/engine/audio/audio_mixer.h"

#include "platform/engine/debug_log.h"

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
    // Needs a mixer held by a shared_ptr, as Create returns; otherwise this link is empty and
    // audioMixer() gives null.
    g->mixer_ = weak_from_this();
    g->parent_ = parent;
    groups_.push_back(g);
    return g;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(const std::string& path) const {
    std::vector<AudioMixerGroup*> out;
    if (path.empty()) return out;
    for (auto& g : groups_) {
        // The slashes on both ends force whole-name matches: "/Music/" is found in
        // "/Master/Music/", but "/Mus/" is not.
        std::string full = "/" + g->path() + "/";
        if (full.find("/" + path + "/") != std::string::npos) out.push_back(g.get());
    }
    return out;
}

void AudioMixer::ExposeParameter(const std::string& name, float value) { parameters_[name] = {value, value, nullptr}; }

void AudioMixer::ExposeVolume(const std::string& name, AudioMixerGroup* group) {
    // The group's current volume becomes the value ClearFloat returns to. A null group gives a
    // plain parameter at 0.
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
    // Going through SetFloat restores a bound group's volume along with the parameter, which stays
    // exposed.
    return it != parameters_.end() && SetFloat(name, it->second.initial);
}

AudioMixerGroup* AudioMixer::FindGroupByPath(const std::string& path) const {
    for (auto& g : groups_)
        if (g->path() == path) return g.get();
    return nullptr;
}

void AudioMixer::OnLoadValidate(const std::string& file) {
    for (auto& path : groupPaths) {
        // A path that already resolves is skipped, so listing it twice does not make a second
        // group.
        if (FindGroupByPath(path)) continue;
        auto slash = path.rfind('/');
        AudioMixerGroup* parent = nullptr;
        if (slash != std::string::npos) {
            parent = FindGroupByPath(path.substr(0, slash));
            if (!parent) Debug::LogError(file + ": groupPaths: the parent of \"" + path + "\" is not listed before it");
        }
        // Only the last name is stored, since path() rebuilds the rest from the parents. With its
        // parent missing, "A/B" becomes a top group "B".
        AddGroup(slash == std::string::npos ? path : path.substr(slash + 1), parent);
    }
    for (auto& e : exposedVolumes) {
        AudioMixerGroup* g = FindGroupByPath(e.group);
        if (!g) Debug::LogError(file + ": exposedVolumes: no group \"" + e.group + "\"");
        ExposeVolume(e.name, g);
    }
}

const AudioMixerSnapshot* AudioMixer::FindSnapshot(const std::string& name) const {
    for (auto& s : snapshots)
        if (s.name == name) return &s;
    return nullptr;
}

void AudioMixer::TransitionToSnapshot(const AudioMixerSnapshot& snapshot, float /*timeToReach*/) {
    for (auto& v : snapshot.volumes) {
        AudioMixerGroup* g = FindGroupByPath(v.group);
        if (!g) continue;
        g->volumeDb = v.volumeDb;
        // The group was written directly, not through SetFloat, so parameters bound to it are
        // brought in line here for GetFloat. Their initial values stay as they were.
        for (auto& [name, p] : parameters_)
            if (p.group == g) p.value = v.volumeDb;
    }
}

}  // namespace engine
