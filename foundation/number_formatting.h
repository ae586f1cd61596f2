#pragma once
// Culture-independent text of values, as analytics and ad records carry it.
//
// Every number comes out in the invariant culture whatever the device's culture: 32-bit floats
// with at most 7 significant digits ("0.1", "1E-05"), doubles with at most 15, integers of every
// width as plain digits with "-"; booleans "True"/"False"; dates with offset as
// "MM/dd/yyyy HH:mm:ss zzz" and plain dates as "MM/dd/yyyy HH:mm:ss"; enumerations by name; texts
// as they are; other values their own default text. An absent (null) value gives no text.
//
// Threading: stateless; safe on any thread.

#include <optional>
#include <string>

#include "platform/runtime/date_time.h"
#include "platform/runtime/date_time_offset.h"
#include "platform/runtime/value.h"

namespace Quorim {

class ObjectExtension {
public:
    static std::optional<std::string> ToStringInvariantCulture(const rt::Value& value);
    static std::string ToStringInvariantCulture(const rt::DateTimeOffset& value);
    static std::string ToStringInvariantCulture(const rt::DateTime& value);
};

}  // namespace Quorim
