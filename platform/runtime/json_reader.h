#pragma once
// Reading JSON text with the place of a fault. Malformed text and numbers out of range (1e400)
// alike raise JsonReadError naming the member being read ("objects[0].components[2].fields.speed",
// empty at the top level) and what is wrong, so readers of files can report "<file>: <field>:
// <what>" and readers of stored data can fall back to their default.
//
// Threading: stateless; safe on any thread.
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rt {

class JsonReadError : public std::runtime_error {
public:
    JsonReadError(std::string field, std::string reason);
    // The member being read when the fault was met ("" at the top level).
    const std::string& field() const { return field_; }
    const std::string& reason() const { return reason_; }

private:
    std::string field_;
    std::string reason_;
};

nlohmann::json ReadJson(std::string_view text);

}  // namespace rt
