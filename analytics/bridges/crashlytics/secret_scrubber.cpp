/*
 * Passes a text through a fixed list of regular expressions, each working on the result of the one
 * before, and returns the masked copy.
 */
#include "analytics/bridges/crashlytics/secret_scrubber.h"

#include <regex>
#include <vector>

namespace Quorim::Analytics {
namespace {

struct Rule {
    std::regex pattern;
    const char* replacement;
};

const std::vector<Rule>& Rules() {
    // Compiled on the first call only; the language makes this initialisation safe for concurrent
    // callers, and the list is just read afterwards.
    static const std::vector<Rule> rules = [] {
        const auto icase = std::regex::ECMAScript | std::regex::icase;
        std::vector<Rule> r;
        r.push_back({std::regex(R"(-----BEGIN [A-Z ]*PRIVATE KEY-----[\s\S]*?-----END [A-Z ]*PRIVATE KEY-----)"), "***"});
        r.push_back({std::regex(R"(eyJ[A-Za-z0-9_-]+\.[A-Za-z0-9_-]+\.[A-Za-z0-9_-]*)"), "***"});
        // Must precede the name and value rule: "token: Bearer abc" becomes "token: Bearer ***"
        // here and "token: *** ***" next, whereas the reverse order would leave abc in place.
        r.push_back({std::regex(R"(\b(Bearer|Basic)\s+[A-Za-z0-9\-._~+/]+=*)", icase), "$1 ***"});
        r.push_back({std::regex(R"(\b((?:access_|refresh_|id_|auth_|session_)?token|assertion|api[_-]?key|private[_-]?key|key|secret|client_secret|password|passwd|signature)(["']?\s*[:=]\s*["']?)([^\s"'&,;}\]]+))",
                                icase),
                     "$1$2***"});
        return r;
    }();
    return rules;
}

}  // namespace

std::string SecretScrubber::Scrub(const std::string& text) {
    std::string out = text;
    for (const auto& rule : Rules()) out = std::regex_replace(out, rule.pattern, rule.replacement);
    return out;
}

}  // namespace Quorim::Analytics
