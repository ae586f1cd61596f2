#pragma once
// The place of a call (file, function, line, column), taken as a default argument:
// `const rt::SourceLocation& at = rt::SourceLocation::current()`.
//
// It is the standard library's type where that is usable. clang 14 over libstdc++ 12 lacks the
// compiler built-in the standard type needs, so there the same interface is built on the older
// per-field built-ins, which both compilers have.
//
// Threading: a plain value.

#include <cstdint>
#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace rt {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
class SourceLocation {
public:
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            const char* function = __builtin_FUNCTION(),
                                            std::uint_least32_t line = __builtin_LINE(),
                                            std::uint_least32_t column = __builtin_COLUMN()) noexcept {
        SourceLocation at;
        at.file_ = file;
        at.function_ = function;
        at.line_ = line;
        at.column_ = column;
        return at;
    }
    constexpr SourceLocation() noexcept = default;
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr const char* function_name() const noexcept { return function_; }
    constexpr std::uint_least32_t line() const noexcept { return line_; }
    constexpr std::uint_least32_t column() const noexcept { return column_; }

private:
    const char* file_ = "";
    const char* function_ = "";
    std::uint_least32_t line_ = 0;
    std::uint_least32_t column_ = 0;
};
#endif

}  // namespace rt
