#pragma once
// Emitter-id inference for lines logged without an emitter id.
//
// C++ has no call-stack reflection, so the calling frame is the caller's rt::SourceLocation,
// captured by the logging front: its function name gives the calling class and namespace.
//
// Threading: every member may be called from any thread; the per-class emitter cache is guarded.
#include <cstddef>
#include <optional>
#include <set>
#include "platform/runtime/source_location.h"
#include <string>
#include <string_view>
#include <vector>

namespace Quorim::Logging {

// The calling function as a stack line names it. C++ does not tell namespaces from classes by
// name, so the scopes are kept as a chain ("Quorim", "Ads", "AdsService") and the registered types
// decide where the classes start.
struct CallerFrame {
    std::vector<std::string> scopes;  // outermost first, template arguments cut off
    std::string method;

    // The scopes joined by dots ("Quorim.Ads.AdsService"); empty for a free function.
    std::string ScopeName() const;
    // "Quorim.Ads.AdsService:Load()"; empty for a free function.
    std::string StackLine() const;
    static CallerFrame FromFunctionName(std::string_view functionName);
};

class DravLoggerUtils {
public:
    // First namespace segments whose classes never count as emitters: the engine's, the
    // runtime's and the standard library's.
    static const std::set<std::string, std::less<>>& IgnoredLogEmitterIdNamespaces();

    // The logging front's frame followed by the caller's frame, one per line.
    static std::string StackTraceText(const rt::SourceLocation& caller);

    // Store builds: the id from a stack trace text (the class of the line after the last logger
    // frame). May succeed with an empty id.
    static bool TryGetLogEmitterIdFromStacktraceText(std::string_view stackTrace, std::optional<std::string>& id);
    // Takes the current stack trace, writes it to the plain log and reads the id from it.
    static bool TryGetLogEmitterIdFromStacktrace(const rt::SourceLocation& caller, std::optional<std::string>& id);

    // Development builds: the id of the calling class (its outermost registered enclosing class, else
    // its innermost scope): the class's LogEmitterAttribute id, else with fallbackOnTypeName its name.
    // Cached per calling scope, even a missing id.
    static bool TryGetLogEmitterIdFromStackFrame(const rt::SourceLocation& caller, std::optional<std::string>& id,
                                                 bool fallbackOnTypeName);
    static bool TryGetLogEmitterIdFromFrame(const CallerFrame& frame, std::optional<std::string>& id,
                                            bool fallbackOnTypeName);

    // The per-class cache of inferred ids (LogEmitterIdByCallingType).
    static size_t LogEmitterIdCacheSize();
    static void ClearLogEmitterIdCache();
};

}  // namespace Quorim::Logging
