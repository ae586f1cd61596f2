/*
 * Builds and posts one consent answer and decides which base address it goes to. SendData adds its
 * fields to the base client's request body, sends it with player authentication and turns a status
 * other than SUCCESS into an exception.
 */
#include "privacy/consent/gdpr_consent_client.h"

#include <mutex>
#include <stdexcept>

#include "backend/api_v1/auth_type.h"
#include "data/local/data_cache_local.h"
#include "platform/runtime/culture.h"
#include "platform/runtime/date_time.h"

namespace Quorim::GDPR {

namespace {
// A function-local static is built on first use, so the lock is ready even for a call made during
// static initialisation.
std::mutex& OverrideMutex() {
    static std::mutex m;
    return m;
}
std::string& Override() {
    static std::string url;
    return url;
}
}  // namespace

void GdprConsentClient::SetBaseUrlOverride(const std::string& url) {
    std::lock_guard lock(OverrideMutex());
    Override() = url;
}

std::string GdprConsentClient::BaseUrl() {
    // Resolved once per client: a later SetBaseUrlOverride does not reach a client that has
    // already asked for its address.
    if (!_baseUrl) {
        std::lock_guard lock(OverrideMutex());
        _baseUrl = Override().empty() ? std::string(kConsentApiUrl) : Override();
    }
    return *_baseUrl;
}

bool GdprConsentClient::HasPlayerToken() { return _dataCache && !_dataCache->GetString(Constants::PLAYER_AUTH_TOKEN_DATA_CACHE_KEY).empty(); }

rt::Task<bool> GdprConsentClient::SendData(std::string consentJson, std::string providerName, std::string noticeId,
                                           std::string noticeVersion, std::string language,
                                           std::optional<std::string> tcString) {
    StringDictionaryPtr body = GetRequestBody();
    body->Set("user_consent", consentJson);
    body->Set("gdpr_provider", providerName);
    body->Set("notice_version", noticeVersion);
    body->Set("notice_id", noticeId);
    body->Set("answer_date", rt::DateTime::Now().ToString("O", rt::Culture::Invariant()));
    body->Set("language", language);
    // No value leaves the field out, while an empty string is still sent as an empty field.
    if (tcString) body->Set("tcf_string", *tcString);
    auto answer = co_await SendRequest<GdprConsent>(AuthType::PLAYER, kRoute, std::move(body));
    if (answer->status != static_cast<int>(ResponseStatus::SUCCESS))
        throw std::runtime_error("Failed to get data, response: " + answer->ToString());
    co_return true;
}

}  // namespace Quorim::GDPR
