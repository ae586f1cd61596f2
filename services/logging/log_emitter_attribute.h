#pragma once
// Marks a class with the emitter id it logs under; attached in the class's registration block:
//     RT_CLASS(m, Quorim::Ads::AdsService, "Quorim.Ads.AdsService")
//         RT_ATTRIBUTE(std::make_shared<Quorim::Logging::LogEmitterAttribute>("Ads"))
//     RT_END();
#include <optional>
#include <string>
#include <utility>

#include "platform/runtime/type_info.h"

namespace Quorim::Logging {

class LogEmitterAttribute : public rt::Attribute {
public:
    LogEmitterAttribute() = default;
    explicit LogEmitterAttribute(std::optional<std::string> id) : Id(std::move(id)) {}

    std::optional<std::string> Id;
};

}  // namespace Quorim::Logging
