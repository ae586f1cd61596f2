/*
 * Releases what the two components hold; emptying the handle list keeps the destructor from
 * releasing again after OnDestroy.
 */
#include "presentation/addressables/asset_releasers.h"

namespace Quorim {

void RequesterReleaser::OnObjectDestroyed() {
    for (auto& h : handles)
        if (h.IsValid() && h.IsDone()) engine::Addressables::Release(h);
    handles.clear();
}

void InstanceReleaser::OnObjectDestroyed() { engine::Addressables::ReleaseInstance(gameObject()); }

}  // namespace Quorim
