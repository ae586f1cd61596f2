#pragma once
// Test helper: records the messages of exceptions reported as unhandled (rt::ReportUnhandledException)
// while it lives, then restores the default handler. Thread-safe.
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "platform/runtime/executor.h"

namespace testsupport {

class UnhandledCapture {
public:
    UnhandledCapture() {
        rt::SetUnhandledExceptionHandler([this](std::exception_ptr e) {
            std::string text = "unknown exception";
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                text = ex.what();
            } catch (...) {
            }
            std::lock_guard lock(mutex_);
            messages_.push_back(text);
        });
    }
    ~UnhandledCapture() { rt::SetUnhandledExceptionHandler(nullptr); }
    UnhandledCapture(const UnhandledCapture&) = delete;
    UnhandledCapture& operator=(const UnhandledCapture&) = delete;

    std::vector<std::string> Messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> messages_;
};

}  // namespace testsupport
