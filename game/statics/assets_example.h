#pragma once
// An empty data-asset type, creatable from the resources.
#include "platform/engine/scriptable_object.h"

namespace Quorim {

class AssetsExample : public engine::ScriptableObject {};

}  // namespace Quorim
