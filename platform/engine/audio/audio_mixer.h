#pragma once
// engine::AudioMixer: a tree of named groups that sources play into, each with a volume in
// decibels, and the exposed parameters that code sets by name. A parameter exposed on a group's
// volume writes that group's volume when set.
//
// FindMatchingGroups(path) gives, in the order they were added, the groups whose path (group
// names from the top, joined by "/": "Master/Music") contains `path` aligned on whole names: "Music"
// matches "Master/Music" and its subgroups, "Master" matches everything below "Master".
// A mixer is also data: a settings object file lists its groups by path ("Master",
// "Master/Music"), the volumes it exposes by name and its snapshots (a volume per group), and the
// groups are built once the file is read.
// Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/load_validation.h"
#include "platform/engine/scriptable_object.h"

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

struct AudioMixerExposedVolume {
    std::string name;
    std::string group;  // the group's path
};
struct AudioMixerGroupVolume {
    std::string group;  // the group's path
    float volumeDb = 0;
};
// A stored mix: the volume of each listed group.
struct AudioMixerSnapshot {
    std::string name;
    std::vector<AudioMixerGroupVolume> volumes;
};

class AudioMixer : public ScriptableObject, public ILoadValidated {
public:
    // Data of a mixer file.
    std::vector<std::string> groupPaths;
    std::vector<AudioMixerExposedVolume> exposedVolumes;
    std::vector<AudioMixerSnapshot> snapshots;
    // Builds the groups and parameters the data lists (a file's mixer, once read).
    void OnLoadValidate(const std::string& file) override;
    const AudioMixerSnapshot* FindSnapshot(const std::string& name) const;
    // Applies the snapshot's volumes (at once; the time to reach it is not simulated).
    void TransitionToSnapshot(const AudioMixerSnapshot& snapshot, float timeToReach);
    AudioMixerGroup* FindGroupByPath(const std::string& path) const;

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
