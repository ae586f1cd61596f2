#include "foundation/secret_masking.h"

#include <regex>

namespace Quorim {
namespace {

constexpr const char* kNames = "(?:[A-Za-z_]*[Tt]oken|signature|[Pp]assword|secret|salt|MemberToken)";

const std::regex& JsonMember() {
    static const std::regex re(std::string("(\"") + kNames + "\"\\s*:\\s*\")(?:[^\"\\\\]|\\\\.)*\"");
    return re;
}
const std::regex& FormField() {
    static const std::regex re(std::string("(^|[?&\\s;,])(") + kNames + ")=[^&\\s\"]*");
    return re;
}
const std::regex& Bearer() {
    static const std::regex re("(Bearer\\s+)[^\\s\"]+");
    return re;
}
const std::regex& BcryptText() {
    static const std::regex re("\\$2[abxy]\\$[0-9]{2}\\$[./A-Za-z0-9]{1,53}");
    return re;
}

}  // namespace

std::string SecretMasking::MaskSecrets(std::string_view text) {
    std::string out(text);
    out = std::regex_replace(out, JsonMember(), "$1***\"");
    out = std::regex_replace(out, FormField(), "$1$2=***");
    out = std::regex_replace(out, Bearer(), "$1***");
    out = std::regex_replace(out, BcryptText(), "***");
    return out;
}

}  // namespace Quorim
