#pragma once
// A class that presents itself as an object node through ToJSON: it reports the Object kind,
// writes (and gives its Value and text) as the object ToJSON builds, and answers every other node
// operation with null, 0, false or nothing.
// Threading: as every node, one thread at a time.

#include <memory>
#include <string>

#include "foundation/json/json_object.h"

namespace Quorim {

class JSONBasedClass : public JSONNode {
public:
    virtual void Init(const JSONNodePtr& object) = 0;
    // Calls Init (object); the id is for subclasses that keep one.
    virtual void Init(const JSONNodePtr& object, const std::string& id);
    virtual std::shared_ptr<JSONObject> ToJSON() = 0;
    // No defined meaning here: throws std::logic_error (not implemented).
    virtual int GetPageIndex(const std::string& key);
    virtual bool IsSame(const JSONBasedClass& other);  // false
    virtual bool Update(const JSONBasedClass& other);  // true

    JSONNODE_TYPE Tag() const override;
    bool IsObject() const override;
    std::shared_ptr<JSONObject> AsObject() override;
    std::string Value() const override;
    void WriteToStringBuilder(std::string& builder, int indent, int indentStep, JSON_TEXTMODE mode) const override;
    JSONNodePtr Accumulate(const std::string& name, JSONNodePtr node) override;
    JSONNodePtr SafeAccumulate(const std::string& name, JSONNodePtr node) override;
    JSONNodePtr Remove(const JSONNodePtr& node) override;
    double AsDouble() override;
    int AsInt() override;
    std::int64_t AsLong() override;
    float AsFloat() override;
    bool AsBool() override;

private:
    std::shared_ptr<JSONObject> Current() const;
};

// The plain object-backed form: ToJSON gives Data.
class JSONObjectClass : public JSONBasedClass {
public:
    std::shared_ptr<JSONObject> Data;

    // Stores the given object, or a new empty object when the argument is null-like (or is not an
    // object).
    void Init(const JSONNodePtr& object) override;
    using JSONBasedClass::Init;
    std::shared_ptr<JSONObject> ToJSON() override;
};

}  // namespace Quorim
