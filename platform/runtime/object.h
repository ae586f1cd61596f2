#pragma once
// Root of every reflected reference type.
//
// GetType() finds the registered description of the object's dynamic C++ type; a class that is not
// registered itself reports "System.Object". Threading: as thread-safe as the registry reads it uses.

#include <string>

namespace rt {

class TypeInfo;

class Object {
public:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    virtual ~Object() = default;

    virtual const TypeInfo& GetType() const;
    // The object's text form; by default its type's full name.
    virtual std::string ToString() const;
};

}  // namespace rt
