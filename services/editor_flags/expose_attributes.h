#pragma once
// The marks by which the debug editor lists a class and offers its fields, properties and methods.
// With the editor unavailable they are inert. Attach them with RT_ATTRIBUTE(...) in a type's
// registration; options are set on the instance before attaching. Read-only once attached.
#include <cfloat>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/type_info.h"
#include "platform/runtime/value.h"

namespace Quorim {

class ParentExposeAttribute : public rt::Attribute {
public:
    bool AutoCloseEditor = false;
    bool ForceFavorite = false;
    std::optional<std::string> GroupName;
    float AutoUpdateRealTime = 0;
    int AutoUpdateFrames = 0;
    std::optional<std::vector<rt::Value>> Args;

protected:
    ParentExposeAttribute() = default;
};

class ParentEditableExposeAttribute : public ParentExposeAttribute {
public:
    bool ReadOnly = false;
    bool Slider = false;
    float Min = -FLT_MAX;
    float Max = FLT_MAX;
    bool Shifter = false;
    float ShifterValue = 1;

protected:
    ParentEditableExposeAttribute() = default;
};

class ExposeClassAttribute final : public rt::Attribute {};
class ExposeFieldAttribute final : public ParentEditableExposeAttribute {};
class ExposePropertyAttribute final : public ParentEditableExposeAttribute {};
class ExposeMethodAttribute final : public ParentExposeAttribute {};

// Beside an expose mark: the member holds a secret (a login id, a token, a pass phrase). The editor
// still shows and edits it, but its value is masked wherever it becomes text that is kept or
// logged (command keys, the command history, a command's log line).
class SecretMemberAttribute final : public rt::Attribute {};

}  // namespace Quorim
