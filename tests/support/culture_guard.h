#pragma once
// Sets the process-wide current culture for the life of a test and restores the previous one.

#include <string_view>

#include "platform/runtime/culture.h"

namespace test_support {

class CultureGuard {
public:
    explicit CultureGuard(const rt::Culture& culture) : previous_(rt::Culture::Current()) {
        rt::Culture::SetCurrent(culture);
    }
    explicit CultureGuard(std::string_view name) : CultureGuard(*rt::Culture::Get(name)) {}
    ~CultureGuard() { rt::Culture::SetCurrent(previous_); }
    CultureGuard(const CultureGuard&) = delete;
    CultureGuard& operator=(const CultureGuard&) = delete;

private:
    const rt::Culture& previous_;
};

}  // namespace test_support
