#pragma once
// One exposed field, property or method of an exposed class, as the debug editor reads, writes and
// invokes it, with the texts that name it: the favourite key (in the local store) and the command
// key (matched and shown by the command line). Values of members marked secret are masked in the
// command key, which is shown, kept in the command history and logged.
// Main thread only, like the objects it reads.
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/object.h"
#include "platform/runtime/type_info.h"
#include "platform/runtime/value.h"
#include "services/editor_flags/expose_attributes.h"

namespace Quorim::InGame::Editor {

class ParentExposedRepresentation {
public:
    virtual ~ParentExposedRepresentation() = default;

    const rt::TypeInfo* type = nullptr;  // the class scanned, not necessarily the declaring one
    bool isStatic = false;
    const ParentExposeAttribute* exposeAttribute = nullptr;
    const ParentEditableExposeAttribute* editableExposeAttribute() const {
        return dynamic_cast<const ParentEditableExposeAttribute*>(exposeAttribute);
    }

    virtual std::string GetFavoriteKey() const = 0;
    virtual std::string GetCommandKey(rt::Object* instance) const = 0;
    virtual void Set(rt::Object* instance, const std::vector<rt::Value>* values) const = 0;
    virtual std::vector<rt::Value> Get(rt::Object* instance) const = 0;
    virtual const std::string& MemberName() const = 0;
    // The member holds a secret (login ids, tokens, pass phrases): its value never reaches a text.
    bool IsSecret() const;

protected:
    std::string FavoriteKeyOf(const std::string& member) const;
};

class ExposedFieldRepresentation final : public ParentExposedRepresentation {
public:
    ExposedFieldRepresentation(const rt::TypeInfo& type, const rt::FieldInfo& field, const ParentExposeAttribute* attribute);
    const rt::FieldInfo* field;
    std::string GetFavoriteKey() const override;
    std::string GetCommandKey(rt::Object* instance) const override;
    void Set(rt::Object* instance, const std::vector<rt::Value>* values) const override;
    std::vector<rt::Value> Get(rt::Object* instance) const override;
    const std::string& MemberName() const override { return field->Name(); }
};

class ExposedPropertyRepresentation final : public ParentExposedRepresentation {
public:
    ExposedPropertyRepresentation(const rt::TypeInfo& type, const rt::PropertyInfo& property,
                                  const ParentExposeAttribute* attribute);
    const rt::PropertyInfo* property;
    std::string GetFavoriteKey() const override;
    std::string GetCommandKey(rt::Object* instance) const override;
    void Set(rt::Object* instance, const std::vector<rt::Value>* values) const override;
    std::vector<rt::Value> Get(rt::Object* instance) const override;
    const std::string& MemberName() const override { return property->Name(); }
};

class ExposedMethodRepresentation final : public ParentExposedRepresentation {
public:
    ExposedMethodRepresentation(const rt::TypeInfo& type, const rt::MethodInfo& method, const ParentExposeAttribute* attribute);
    const rt::MethodInfo* method;
    std::string GetFavoriteKey() const override;
    std::string GetCommandKey(rt::Object* instance) const override;
    // Invokes the method with the values as arguments; the result is dropped.
    void Set(rt::Object* instance, const std::vector<rt::Value>* values) const override;
    std::vector<rt::Value> Get(rt::Object* instance) const override;
    const std::string& MemberName() const override { return method->Name(); }
    const std::vector<const rt::TypeInfo*>& ParameterInfos() const { return _parameterInfos; }

    // The default argument of a parameter type: "\"\"" for text, typed zero, false, else a new
    // default value of the type (none when it has no parameterless constructor).
    static rt::Value DefaultParameter(const rt::TypeInfo& type);

private:
    std::vector<const rt::TypeInfo*> _parameterInfos;
    std::vector<rt::Value> _parameters;
};

// The last value given to one parameter of one method (the overlay's parameter memory).
struct ExposedParameterRepresentation {
    std::string methodName;  // MethodFullName
    std::string parameterName;
    const rt::TypeInfo* parameterType = nullptr;
    rt::Value parameterValue;
};

// "<class full name>.<method>(<parameter type full names joined by ", ">)".
std::string MethodFullName(const rt::TypeInfo& type, const rt::MethodInfo& method);

// The instance part of a favourite key: "static" for none; a component: its object's hierarchy
// path + "." + its class's short name; a settings asset: short class name + "." + object name +
// "." + instance id; empty otherwise (a destroyed component included).
std::string InstanceKey(rt::Object* instance);

// The text shown for a value in a command key: masked when the member is a secret.
std::string MaskedValueText(const ParentExposedRepresentation& r, const rt::Value& v);

}  // namespace Quorim::InGame::Editor
