#pragma once
// The static logging front of the services.
//
// Development builds (defining BUILD_OTA, FORCE_INGAMEEDITOR or QR_DEVELOPMENT_BUILD) compile every
// call. Store builds, the default, keep only Error and Exception: Verbose, Info, Debug and Warning
// do nothing there, and their macro forms (DRAVLOG_VERBOSE, ...) drop the call together with the
// evaluation of its arguments, so callers use the macros for those four.
//
// Threading: callable from any thread (see DravLogger).
#include <exception>
#include "platform/runtime/source_location.h"
#include <string>
#include <string_view>

#include "services/logging/drav_logger.h"

#if defined(BUILD_OTA) || defined(FORCE_INGAMEEDITOR) || defined(QR_DEVELOPMENT_BUILD)
#define QR_DRAVLOG_DEVELOPMENT 1
#else
#define QR_DRAVLOG_DEVELOPMENT 0
#endif

namespace Quorim::Logging {

struct DravloggerVersion {
    static constexpr const char* Version = "3.6.7-preview-develop.1";
};

class DravLog {
    using Here = rt::SourceLocation;

public:
// Both call shapes of one severity: (message, context) and (emitter id, message, context).
#define QR_DRAVLOG_FRONT_(Name, Severity)                                                                     \
    static void Name(std::string_view message, const engine::Object* context = nullptr,                      \
                     const Here& at = Here::current()) {                                                     \
        DravLogger::LogWithSeverity(std::nullopt, LogSeverity::Severity, message, context, at);              \
    }                                                                                                        \
    static void Name(const std::string& emitterId, std::string_view message, const engine::Object* context = nullptr, \
                     const Here& at = Here::current()) {                                                     \
        DravLogger::LogWithSeverity(emitterId, LogSeverity::Severity, message, context, at);                 \
    }
#define QR_DRAVLOG_NO_FRONT_(Name)                                        \
    static void Name(std::string_view, const engine::Object* = nullptr) {} \
    static void Name(const std::string&, std::string_view, const engine::Object* = nullptr) {}

#if QR_DRAVLOG_DEVELOPMENT
    QR_DRAVLOG_FRONT_(Verbose, VERBOSE)
    QR_DRAVLOG_FRONT_(Info, INFO)
    QR_DRAVLOG_FRONT_(Debug, DEBUG)
    QR_DRAVLOG_FRONT_(Warning, WARNING)
#else
    QR_DRAVLOG_NO_FRONT_(Verbose)
    QR_DRAVLOG_NO_FRONT_(Info)
    QR_DRAVLOG_NO_FRONT_(Debug)
    QR_DRAVLOG_NO_FRONT_(Warning)
#endif
    QR_DRAVLOG_FRONT_(Error, ERROR)
#undef QR_DRAVLOG_FRONT_
#undef QR_DRAVLOG_NO_FRONT_

    // Only the exception's message, at ERROR, to the error log.
    static void Exception(const std::exception& exception, const engine::Object* context = nullptr,
                          const Here& at = Here::current()) {
        DravLogger::LogWithSeverity(std::nullopt, LogSeverity::ERROR, exception.what(), context, at);
    }
    static void Exception(const std::string& emitterId, const std::exception& exception,
                          const engine::Object* context = nullptr, const Here& at = Here::current()) {
        DravLogger::LogWithSeverity(emitterId, LogSeverity::ERROR, exception.what(), context, at);
    }
};

}  // namespace Quorim::Logging

#if QR_DRAVLOG_DEVELOPMENT
#define DRAVLOG_VERBOSE(...) ::Quorim::Logging::DravLog::Verbose(__VA_ARGS__)
#define DRAVLOG_INFO(...) ::Quorim::Logging::DravLog::Info(__VA_ARGS__)
#define DRAVLOG_DEBUG(...) ::Quorim::Logging::DravLog::Debug(__VA_ARGS__)
#define DRAVLOG_WARNING(...) ::Quorim::Logging::DravLog::Warning(__VA_ARGS__)
#else
#define DRAVLOG_VERBOSE(...) static_cast<void>(0)
#define DRAVLOG_INFO(...) static_cast<void>(0)
#define DRAVLOG_DEBUG(...) static_cast<void>(0)
#define DRAVLOG_WARNING(...) static_cast<void>(0)
#endif
