#pragma once
// AAssetConfig: what a caller hands the UI service to show a view: the address of the view's
// object template (also the key of the view cache), whether the view is kept for reuse once
// hidden, and the callbacks of its show and hide. One subclass per view type.
#include <string>

#include "presentation/ui/multicast_action.h"

namespace Quorim {

class AAssetConfig {
public:
    virtual ~AAssetConfig() = default;
    virtual std::string TemplateAddress() const = 0;
    virtual bool IsReusable() const = 0;

    MulticastAction OnShowStarted;
    MulticastAction OnShowEnded;
    MulticastAction OnHideStarted;
    MulticastAction OnHideEnded;
};

}  // namespace Quorim
