#pragma once
// Text rules shared by the JSON nodes, writer and parser: number text, string escapes and the
// invariant readings of numbers and bools.
//
// Threading: pure functions; safe on any thread.

#include <cstdint>
#include <string>
#include <string_view>

namespace Quorim::JsonText {

// A double as the writer gives it: the invariant general format with 15 significant digits, except
// that integral values up to 2^53 in magnitude (which a double holds exactly) are written in full.
void AppendNumber(std::string& out, double value);
// The same text written at `out`, which has room for kNumberRoom characters; returns its end.
constexpr std::size_t kNumberRoom = 40;
char* WriteNumber(char* out, double value);
std::string NumberText(double value);

// Names and string texts: quote, backslash, \b \t \n \f \r escaped; everything else as it is.
void AppendEscaped(std::string& out, std::string_view text);
// The same written at `out`, which has room for twice the text; returns its end.
char* WriteEscaped(char* out, std::string_view text);

// A floating-point number in float styles (surrounding white space, leading sign, decimal point,
// exponent), invariant culture. False when the text is not one.
bool TryParseDouble(std::string_view text, double& out);
// An integer in integer styles (surrounding white space, leading sign), invariant culture.
bool TryParseLong(std::string_view text, std::int64_t& out);
// "true" or "false" in any case, surrounding white space allowed.
bool TryParseBool(std::string_view text, bool& out);

// Truncation toward zero that saturates at the type's range; not-a-number gives 0.
std::int64_t TruncateToLong(double value);
int TruncateToInt(double value);

}  // namespace Quorim::JsonText
