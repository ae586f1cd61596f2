#pragma once
// FormerFieldName: marks a field that data written earlier stores under another name; the loader
// of scenes, templates and settings objects reads that name into the field. Plain value; any thread.
#include <string>
#include <utility>

#include "platform/runtime/type_info.h"

namespace engine {

class FormerFieldName final : public rt::Attribute {
public:
    explicit FormerFieldName(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

private:
    std::string name_;
};

}  // namespace engine
