#pragma once
// Name normalisation of analytics names: a name of lower-case ASCII letters, digits and
// underscores passes unchanged; any other name has its spaces (U+0020 only) turned into "_" and is
// lower-cased with the invariant Unicode rules. No other character changes.
//
// Threading: stateless.
#include <string>
#include <string_view>

namespace Quorim::Analytics {

class StringHarmonization {
public:
    // Empty gives "" (hasChanged false); an already normal name gives itself (false); any other
    // name its normal form (true).
    static std::string ToLowerSnakeCase(std::string_view text, bool& hasChanged);
    static std::string ToLowerSnakeCase(std::string_view text);
};

}  // namespace Quorim::Analytics
