// The consent API: "/<entity>/player/consent/set", a first-generation form POST carrying the
// player's "token" and the answer ("user_consent" as {"keys":[...],"values":[...]},
// "gdpr_provider", "notice_version", "notice_id", "answer_date", "language", optional
// "tcf_string"). Each answer is kept per account and entity id, in arrival order.
#include "tools/dev_backend/auth.h"
#include "tools/dev_backend/envelope.h"
#include "tools/dev_backend/route_groups.h"

namespace dev_backend {
namespace {

// The answer's map must be the parallel-arrays form, with one value per key.
bool IsConsentMap(const std::string& text) {
    const auto map = ParseClientJson(text);
    if (!map.is_object() || !map.contains("keys") || !map.contains("values")) return false;
    const auto& keys = map["keys"];
    const auto& values = map["values"];
    if (!keys.is_array() || !values.is_array() || keys.size() != values.size()) return false;
    for (const auto& k : keys)
        if (!k.is_string()) return false;
    for (const auto& v : values)
        if (!v.is_number_integer()) return false;
    return true;
}

}  // namespace

void RegisterConsentRoutes(BackendContext& context) {
    context.db.Exec(
        "CREATE TABLE IF NOT EXISTS consent_answers ("
        " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
        " account_id TEXT NOT NULL,"
        " entity_id TEXT NOT NULL,"
        " user_consent TEXT NOT NULL,"
        " gdpr_provider TEXT NOT NULL,"
        " notice_version TEXT NOT NULL,"
        " notice_id TEXT NOT NULL,"
        " answer_date TEXT NOT NULL,"
        " language TEXT NOT NULL,"
        " tcf_string TEXT,"
        " received_ms INTEGER NOT NULL)");

    context.server.Post(std::string(envelope::kEntity) + "/player/consent/set",
                        [&context](const httplib::Request& req, httplib::Response& res) {
        if (!envelope::CommonFieldsPresent(req, res)) return;
        auto account = context.tokens.AccountOf(Field(req, "token"));
        if (!account) return envelope::SendError(res, 401, envelope::kAuthRequired, "INVALID_TOKEN");
        const std::string consent = Field(req, "user_consent");
        if (!IsConsentMap(consent)) return envelope::SendError(res, 400, envelope::kRetry, "BAD_USER_CONSENT");
        const bool hasTcf = req.has_param("tcf_string");
        context.db.Run(
            "INSERT INTO consent_answers (account_id, entity_id, user_consent, gdpr_provider, notice_version, notice_id,"
            " answer_date, language, tcf_string, received_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {*account, req.matches[1].str(), consent, Field(req, "gdpr_provider"), Field(req, "notice_version"),
             Field(req, "notice_id"), Field(req, "answer_date"), Field(req, "language"),
             hasTcf ? SqlValue(Field(req, "tcf_string")) : SqlValue(nullptr), context.NowMs()});
        envelope::Send(res, nlohmann::json::object());
    });
}

}  // namespace dev_backend
