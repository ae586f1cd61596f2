/*
 * Infers which class logged a line, and from that its emitter id, using the function name in the
 * caller's source location. CallerFrame::FromFunctionName cuts that name into scopes and a method,
 * and two paths go on from there. The stack-frame path looks the scopes up in the type registry
 * and caches the outcome under the joined scope name. The stack-trace path writes the frame out as
 * text, logs it and parses the class name back, using neither registry nor cache. The cache is the
 * only mutable state the calls share, and one mutex guards it.
 */
#include "services/logging/drav_logger_utils.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/engine/debug_log.h"
#include "platform/runtime/type_registry.h"
#include "services/logging/log_emitter_attribute.h"

namespace Quorim::Logging {
namespace {

// Has to start with "Quorim.Logging", the text TryGetLogEmitterIdFromStacktraceText searches for
// to find the logger's line.
constexpr std::string_view kLoggerFrame = "Quorim.Logging.DravLogger:LogWithSeverity()";

struct InferenceTables {
    std::mutex mutex;
    // Keyed by the calling scope's full name rather than a hash of it, so two never share an id.
    std::unordered_map<std::string, std::optional<std::string>> idByCallingType;

    InferenceTables() { idByCallingType.reserve(256); }
};

InferenceTables& Tables() {
    static InferenceTables* t = new InferenceTables();  // never destroyed: logging may run at exit
    return *t;
}

// Splits at top-level occurrences of "::" (not inside <...> or (...)).
std::vector<std::string_view> SplitScopes(std::string_view s) {
    std::vector<std::string_view> parts;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // Brackets of both kinds share one depth counter, and a closer without an opener leaves it
        // at 0, so "Ns::Tmpl<A::B>::F" gives "Ns", "Tmpl<A::B>" and "F".
        if (c == '<' || c == '(') ++depth;
        else if ((c == '>' || c == ')') && depth > 0) --depth;
        else if (depth == 0 && c == ':' && i + 1 < s.size() && s[i + 1] == ':') {
            parts.push_back(s.substr(start, i - start));
            start = i + 2;
            ++i;
        }
    }
    // The tail is pushed even when it is empty, so the result has at least one element;
    // FromFunctionName relies on that when it takes parts.back().
    parts.push_back(s.substr(start));
    return parts;
}

std::string_view CutAt(std::string_view s, char c) {
    const size_t at = s.find(c);
    return at == std::string_view::npos ? s : s.substr(0, at);
}

}  // namespace

std::string CallerFrame::ScopeName() const {
    std::string out;
    for (const auto& scope : scopes) {
        if (!out.empty()) out += '.';
        out += scope;
    }
    return out;
}

std::string CallerFrame::StackLine() const {
    return scopes.empty() ? std::string() : ScopeName() + ":" + method + "()";
}

CallerFrame CallerFrame::FromFunctionName(std::string_view name) {
    // Shapes: "void Ns::Class::Method(int)", "Ns::Class::Class()", "Ns::Class::Method()::<lambda()>",
    // "void Ns::Tmpl<T>::Method() [with T = int]".
    int depth = 0;
    // Finds the parenthesis that opens the parameter list. One inside template arguments does not
    // count, nor does the first one of "operator()", which belongs to the method's name. For a
    // lambda the search stops at the enclosing method's list, so the lambda is attributed to that
    // method.
    size_t open = std::string_view::npos;
    for (size_t i = 0; i < name.size() && open == std::string_view::npos; ++i) {
        const char c = name[i];
        if (c == '<') ++depth;
        else if (c == '>' && depth > 0) --depth;
        else if (c == '(' && depth == 0 && !name.substr(0, i).ends_with("operator")) open = i;
    }
    std::string_view qualified = name.substr(0, open);
    depth = 0;
    // Walks backwards to drop the return type, which ends at the last space outside template
    // arguments. Going right to left, '>' opens a level and '<' closes it: "void Ns::Tmpl<int,
    // int>::F" keeps the space after the comma and becomes "Ns::Tmpl<int, int>::F".
    for (size_t i = qualified.size(); i-- > 0;) {
        const char c = qualified[i];
        if (c == '>') ++depth;
        else if (c == '<' && depth > 0) --depth;
        else if (c == ' ' && depth == 0) {
            qualified = qualified.substr(i + 1);
            break;
        }
    }
    auto parts = SplitScopes(qualified);
    CallerFrame frame;
    frame.method = std::string(parts.back());
    parts.pop_back();
    // Template arguments go, so all instantiations of a class template share one scope name and
    // with it one cache entry.
    for (auto part : parts) frame.scopes.emplace_back(CutAt(part, '<'));
    return frame;
}

const std::set<std::string, std::less<>>& DravLoggerUtils::IgnoredLogEmitterIdNamespaces() {
    static const std::set<std::string, std::less<>> ignored{"engine", "rt", "std"};
    return ignored;
}

std::string DravLoggerUtils::StackTraceText(const rt::SourceLocation& caller) {
    std::string text(kLoggerFrame);
    text += '\n';
    // A free function has no stack line, so the text then ends after the logger's frame and the
    // parser finds no class in it.
    const std::string line = CallerFrame::FromFunctionName(caller.function_name()).StackLine();
    if (!line.empty()) text += line + "\n";
    return text;
}

bool DravLoggerUtils::TryGetLogEmitterIdFromStacktraceText(std::string_view trace, std::optional<std::string>& id) {
    // Cleared first, so that a false return never leaves an id from an earlier call.
    id.reset();
    if (trace.empty()) return false;
    // The last match counts, so the caller is the line after the innermost logger frame. If the
    // caller itself lives in Quorim.Logging, its own line matches, nothing follows it and the
    // lookup fails.
    const size_t logger = trace.rfind("Quorim.Logging");
    if (logger == std::string_view::npos || logger == trace.size() - 1) return false;
    const size_t lineStart = trace.find('\n', logger);
    if (lineStart == std::string_view::npos || lineStart == trace.size() - 1) return false;
    const size_t colon = trace.find(':', lineStart);
    if (colon == std::string_view::npos || colon == trace.size() - 1) return false;
    // For "Quorim.Ads.AdsService:Load()" this is "Quorim.Ads.AdsService", and the cut after the
    // last dot below leaves "AdsService".
    const std::string_view line = trace.substr(lineStart + 1, colon - lineStart - 1);
    const std::string_view cls = CutAt(line, '`');
    size_t begin = cls.rfind('/');
    if (begin == std::string_view::npos) begin = cls.rfind('.');
    id = std::string(begin == std::string_view::npos ? cls : cls.substr(begin + 1));
    return true;
}

bool DravLoggerUtils::TryGetLogEmitterIdFromStacktrace(const rt::SourceLocation& caller, std::optional<std::string>& id) {
    const std::string trace = StackTraceText(caller);
    engine::Debug::Log(trace);
    return TryGetLogEmitterIdFromStacktraceText(trace, id);
}

bool DravLoggerUtils::TryGetLogEmitterIdFromStackFrame(const rt::SourceLocation& caller, std::optional<std::string>& id,
                                                       bool fallbackOnTypeName) {
    return TryGetLogEmitterIdFromFrame(CallerFrame::FromFunctionName(caller.function_name()), id, fallbackOnTypeName);
}

bool DravLoggerUtils::TryGetLogEmitterIdFromFrame(const CallerFrame& frame, std::optional<std::string>& id,
                                                  bool fallbackOnTypeName) {
    id.reset();
    // A frame needs at least a namespace and a class. Frames turned away here are not cached.
    if (frame.scopes.size() < 2 || IgnoredLogEmitterIdNamespaces().contains(frame.scopes.front())) return false;
    const std::string key = frame.ScopeName();
    auto& t = Tables();
    {
        std::lock_guard lock(t.mutex);
        if (auto cached = t.idByCallingType.find(key); cached != t.idByCallingType.end()) {
            // A cached entry may hold no id or an empty one; both count as a hit and return false
            // without asking the registry again.
            id = cached->second;
            return id && !id->empty();
        }
    }
    // The outermost enclosing class is the shortest registered scope; unregistered callers count
    // their innermost scope as the class.
    const rt::TypeInfo* type = nullptr;
    std::string className = frame.scopes.back();
    std::string prefix;
    // For Quorim, Ads, AdsService, Inner this tries "Quorim.Ads", then "Quorim.Ads.AdsService",
    // and stops at the first registered name, so a nested class logs under its outer one.
    for (size_t i = 0; i < frame.scopes.size() && !type; ++i) {
        prefix += (i ? "." : "") + frame.scopes[i];
        if (i == 0) continue;  // a class needs a namespace
        if ((type = rt::TypeRegistry::Instance().FindByFullName(prefix))) className = frame.scopes[i];
    }
    std::optional<std::string> found;
    if (const auto* attribute = type ? type->GetAttribute<LogEmitterAttribute>() : nullptr) found = attribute->Id;
    // Only a missing id falls back to the class name. An attribute whose id is an empty string
    // keeps it, and the call returns false.
    if (!found && fallbackOnTypeName) found = std::string(CutAt(className, '`'));
    std::lock_guard lock(t.mutex);
    // The mutex was free during the registry lookup, so another thread may have stored this key
    // meanwhile. emplace then keeps the earlier entry, and both threads return the same id.
    id = t.idByCallingType.emplace(key, std::move(found)).first->second;
    return id && !id->empty();
}

size_t DravLoggerUtils::LogEmitterIdCacheSize() {
    auto& t = Tables();
    std::lock_guard lock(t.mutex);
    return t.idByCallingType.size();
}

// Later lookups infer their ids afresh, which also picks up classes registered since the first
// lookup.
void DravLoggerUtils::ClearLogEmitterIdCache() {
    auto& t = Tables();
    std::lock_guard lock(t.mutex);
    t.idByCallingType.clear();
}

}  // namespace Quorim::Logging
