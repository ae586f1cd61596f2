#pragma once
// Version of the backend client package.
namespace Quorim {

struct DravapiclientVersion {
    static constexpr const char* Version = "3.3.0-preview-send-request-refactoring.3";
};

}  // namespace Quorim
