#pragma once
// The two components that tie addressable handles to scene objects: RequesterReleaser holds the
// loads made for its object and releases each once when the object is destroyed; InstanceReleaser
// marks an instance so that destroying it releases it through the addressable-asset system.
// Main thread only.
#include <vector>

#include "platform/engine/addressables/addressables.h"
#include "platform/engine/behaviour.h"

namespace Quorim {

class RequesterReleaser : public engine::Behaviour {
public:
    // A requester that never became active gets no OnDestroy; its handles go with its memory.
    ~RequesterReleaser() override { OnObjectDestroyed(); }
    void AddHandler(const engine::AsyncOperationHandle& handle) { handles.push_back(handle); }
    const std::vector<engine::AsyncOperationHandle>& Handles() const { return handles; }
    void OnDestroy() override { OnObjectDestroyed(); }
    void OnObjectDestroyed();

private:
    std::vector<engine::AsyncOperationHandle> handles;
};

class InstanceReleaser : public engine::Behaviour {
public:
    void OnDestroy() override { OnObjectDestroyed(); }
    void OnObjectDestroyed();
};

}  // namespace Quorim
