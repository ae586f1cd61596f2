#pragma once
// Objects that can copy themselves. The event dispatcher hands every handler its own copy of such
// an event value.
#include <memory>

#include "platform/runtime/object.h"

namespace Quorim::Services::DevTools::Event {

class ICloneable {
public:
    virtual ~ICloneable() = default;
    virtual std::shared_ptr<rt::Object> Clone() const = 0;
};

}  // namespace Quorim::Services::DevTools::Event
