/*
 * Carries a second-generation call from its bearer token to the checked answer text.
 * CreateWebRequest starts a request that holds the authorisation, AttachForm or AttachJson may add
 * a body, and SendRequest moves both onto a request with the real URL, sends it and sorts the
 * outcome. Failures leave as DravApiV2Error, which faults the task of the typed call that awaits
 * it. The text of a success goes back to the header's templates, which read it into the wanted
 * type.
 */
#include "backend/api_v2/drav_api_v2_client.h"

#include <nlohmann/json.hpp>

#include "backend/login/player_session.h"
#include "foundation/secret_masking.h"
#include "platform/engine/debug_log.h"

namespace Quorim {
namespace {

const char* ResultName(engine::WebRequestResult result) {
    switch (result) {
        case engine::WebRequestResult::InProgress: return "InProgress";
        case engine::WebRequestResult::Success: return "Success";
        case engine::WebRequestResult::ConnectionError: return "ConnectionError";
        case engine::WebRequestResult::ProtocolError: return "ProtocolError";
        case engine::WebRequestResult::DataProcessingError: return "DataProcessingError";
    }
    return "Unknown";
}

// The "error.message" of an error body; "" when there is none. Throws for text that is not JSON.
std::string ErrorMessage(const std::string& text) {
    // A blank body, or JSON that is not an object, gives "" so that the caller falls back to the
    // transport's text or the status code.
    if (rt::JsonUtility::IsBlank(text)) return {};
    if (!nlohmann::json::parse(text).is_object()) return {};
    return rt::JsonUtility::FromJson<ErrorData>(text).error.message;
}

}  // namespace

const char* AuthenticationTypeName(AuthenticationType type) {
    switch (type) {
        case AuthenticationType::Member: return "Member";
        case AuthenticationType::Player: return "Player";
        case AuthenticationType::Public: return "Public";
    }
    return "Unknown";
}

// The pairs {"a": "1 2", "b": "x"} give "url?a=1+2&b=x", in the dictionary's own order.
std::string DravApiV2Client::BuildQueryUrl(const std::string& url, const StringDictionary& body) {
    std::string query;
    for (const auto& [key, value] : body) {
        if (!query.empty()) query += '&';
        query += engine::WebRequest::EscapeURL(key) + "=" + engine::WebRequest::EscapeURL(value);
    }
    return url + "?" + query;
}

WebRequestPtr DravApiV2Client::CreateWebRequest(AuthenticationType auth) {
    // The address and verb are placeholders: SendRequest reads only the Authorization header and
    // the upload data from this request and never sends it.
    WebRequestPtr request = engine::WebRequest::Create("http://127.0.0.1/", "GET");
    std::string token;
    switch (auth) {
        case AuthenticationType::Player: token = PlayerSession::GetToken(); break;
        case AuthenticationType::Member: token = QuorimAdminSession::GetToken(); break;
        // Returns before the empty-token check below, since a public call has no token and would
        // otherwise be refused.
        case AuthenticationType::Public: request->SetRequestHeader("Authorization", "Bearer "); return request;
    }
    if (token.empty()) {
        const std::string message = std::string("You are not logged in for auth type ") + AuthenticationTypeName(auth) +
                                    ", please login first.";
        engine::Debug::LogError(message);
        throw DravApiV2Error(message);
    }
    request->SetRequestHeader("Authorization", "Bearer " + token);
    return request;
}

void DravApiV2Client::AttachForm(engine::WebRequest& request, const StringDictionaryPtr& body) {
    // A null body leaves the request without upload data, so SendRequest has no body or content
    // type to carry over.
    if (!body) return;
    engine::FormFields fields(body->begin(), body->end());
    request.SetUploadData(engine::WebRequest::SerializeSimpleForm(fields), "application/x-www-form-urlencoded");
}

void DravApiV2Client::AttachJson(engine::WebRequest& request, const std::string& json, bool debug) {
    if (debug)
        engine::Debug::Log("[DravApiV2Client] Sending json request with body : \"" + SecretMasking::MaskSecrets(json) + "\"");
    if (!json.empty()) request.SetUploadData(json, "application/json");
}

rt::Task<std::string> DravApiV2Client::SendRequest(WebRequestPtr request, std::string method, std::string url,
                                                   StringDictionaryPtr headers, bool debug) {
    // The request was made before its URL was known: the final one goes on a fresh request that
    // keeps the headers and body set so far.
    WebRequestPtr prepared = engine::WebRequest::Create(url, method);
    // This is the only header copied, so any other one must come through the headers parameter to
    // reach the backend.
    prepared->SetRequestHeader("Authorization", request->GetRequestHeader("Authorization"));
    if (request->uploadData()) prepared->SetUploadData(*request->uploadData(), request->uploadContentType());
    if (headers)
        for (const auto& [name, value] : *headers) prepared->SetRequestHeader(name, value);

    // Taken before the await because the client may be gone on resumption; the flag is shared, so
    // this local copy can still be read then. It is tested first below, before anything that
    // belongs to the client.
    const std::shared_ptr<const bool> alive = Alive();
    WebRequestPtr answered = co_await AbstractApiClient::SendRequest(prepared);
    // A client destroyed meanwhile (its owner reset) is not touched: the late answer is dropped
    // like a request disposed in flight.
    if (!*alive || IsDisposed(answered)) throw DravApiV2Error(method + " request to " + url + " has been disposed");
    // Everything needed later is copied out here, before DisposeRequest gives the request up.
    const std::string text = answered->downloadText();
    const std::string transportError = answered->error();
    const engine::WebRequestResult result = answered->result();
    const long status = answered->responseCode();
    DisposeRequest(answered);

    const std::string traceHead = std::string("[DravApiV2Client][") + ResultName(result) + "][" + method + "][" + url + "]";
    if (debug) engine::Debug::Log(traceHead + " Response: " + SecretMasking::MaskSecrets(text));

    // The status is tested as well as the result, so a 404 that the transport reports as Success
    // still fails.
    if (result != engine::WebRequestResult::Success || status >= 400) {
        std::string message;
        try {
            message = ErrorMessage(text);
        } catch (const std::exception& e) {
            throw DravApiV2Error(e.what(), status);
        }
        // The backend's own message wins, then the transport's text, then the number: a 503 with
        // an empty body and no transport error gives "HTTP status 503".
        if (message.empty()) message = transportError.empty() ? "HTTP status " + std::to_string(status) : transportError;
        // A ProtocolError, or a Success with a bad status, means the server did answer, so it
        // concerns this call alone; other results also cancel the client's pending requests.
        if (result != engine::WebRequestResult::ProtocolError && result != engine::WebRequestResult::Success)
            CancelPendingRequests();
        engine::Debug::LogError(traceHead + " Returned with an error: " + SecretMasking::MaskSecrets(message));
        throw DravApiV2Error(message, status);
    }
    // A success without a body is a failure as well, because the typed calls would have nothing to
    // read; the error keeps the HTTP status.
    if (rt::JsonUtility::IsBlank(text)) throw DravApiV2Error(method + " request to " + url + " answered with no body", status);
    co_return text;
}

}  // namespace Quorim
