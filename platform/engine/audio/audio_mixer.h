#pragma once
// engine::AudioMixer: a tree of named groups that sources play into, each with a volume in
// decibels, and the exposed parameters that code sets by name. A parameter exposed on a group's
// volume writes that group's volume when set.
//
// FindMatchingGroups(path) gives, in the order they were added, the groups whose path (group
// names from the top, joined by "/": "Master/Music") contains `path` aligned on whole names: "Music"
// matches "Master/Music" and its subgroups, "Master" matches everything below "Master".
// Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"

namespace engine {

class AudioMixer;

class AudioMixerGroup : public Object {
public:
    float volumeDb = 0;
    AudioMixer* audioMixer() const;  // null once the mixer is gone
    AudioMixerGroup* parent() const { return parent_; }
    std::string path() const;

private:
    friend class AudioMixer;
    std::weak_ptr<Object> mixer_;
    AudioMixerGroup* parent_ = nullptr;
};

class AudioMixer : public Object {
public:
    static std::shared_ptr<AudioMixer> Create(const std::string& name);

    // A new group under `parent` (a top group when null).
    std::shared_ptr<AudioMixerGroup> AddGroup(const std::string& name, AudioMixerGroup* parent = nullptr);
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }
    std::vector<AudioMixerGroup*> FindMatchingGroups(const std::string& path) const;

    // A plain parameter with a starting value, or one bound to a group's volume.
    void ExposeParameter(const std::string& name, float value = 0);
    void ExposeVolume(const std::string& name, AudioMixerGroup* group);
    // False (and nothing changes) when no parameter has that name.
    bool SetFloat(const std::string& name, float value);
    bool GetFloat(const std::string& name, float& value) const;
    bool ClearFloat(const std::string& name);

private:
    struct Parameter {
        float value = 0;
        float initial = 0;
        AudioMixerGroup* group = nullptr;
    };
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, Parameter> parameters_;
};

}  // namespace engine
