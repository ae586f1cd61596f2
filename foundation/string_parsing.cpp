/*
 * Supplies the parts of the text conversion that need no template: reading a bool, finding the
 * sign of an overflowed number and wording the error of a failed parse.
 */
#include "foundation/string_parsing.h"

#include "platform/runtime/utf.h"

namespace Quorim {

ConversionStatus TextConverter<bool>::Convert(std::string_view text, const rt::Culture&, bool& out) {
    while (!text.empty() && (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r'))) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || (text.back() >= '\t' && text.back() <= '\r'))) text.remove_suffix(1);
    const std::string lower = rt::ToLower(text);
    if (lower == "true") {
        out = true;
    } else if (lower == "false") {
        out = false;
    } else {
        // `out` keeps the value the caller gave it.
        return ConversionStatus::Format;
    }
    return ConversionStatus::Ok;
}

namespace detail {

// Only the sign counts here, the outcome of the scan is dropped. After an overflow TryParse uses
// it to choose the limit: "-1e999" as a double gives true and so the lowest value.
bool IsNegativeNumberText(std::string_view text, const rt::Culture& culture) {
    rt::detail::ScannedNumber scanned;
    rt::detail::ScanNumber(text, rt::NumberStyles::Number | rt::NumberStyles::AllowExponent, culture, scanned);
    return scanned.negative;
}

std::string InvalidValueMessage(std::string_view text, const std::string& typeName) {
    return std::string(text) + " is not a valid value for " + typeName + ".";
}

}  // namespace detail
}  // namespace Quorim
