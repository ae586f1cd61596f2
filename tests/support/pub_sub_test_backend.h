#pragma once
// The publish services as the own analytics pipeline meets them, scripted on the test server
// (127.0.0.1, a port the system picks), in their public REST forms:
// - POST /oauth2/v4/token: the JWT-bearer grant. The assertion's RS256 signature is checked with
//   the key file's public key, and its header and claims (issuer, scope, audience, a lifetime of
//   3300 s); the answer is {"access_token": "token-<n>", "expires_in": 3599, "token_type": "Bearer"}.
// - POST /v1/projects/quorim-api/topics/<topic>:publish: the bearer token must be one issued;
//   the body must be {"messages": [{"attributes": {...texts}, "data": "<Base64 JSON>"}, ...]};
//   the answer is {"messageIds": [...]}, one id per message.
// Every accepted message is kept, per topic, in arrival order. Answers can be scripted ahead
// (a status, a hang, a success without ids, a body of its own), and token answers held back.
// Thread-safe: the server answers on its own threads.
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/base64.h"
#include "platform/runtime/crypto/base64url.h"
#include "http_test_server.h"
#include "test_key_file.h"

namespace test_support {

class PubSubTestBackend {
public:
    static constexpr const char* kTopics[] = {"user_events", "user_events_quorimers", "user_properties"};

    struct Message {
        std::string topic;
        nlohmann::ordered_json attributes;
        std::string dataText;  // the decoded data, as sent
        nlohmann::ordered_json data;
        std::string messageId;
    };
    // A scripted answer for the next request of a route.
    struct Answer {
        int status = 200;
        bool hang = false;     // never answered (the client's time-out ends it)
        bool noIds = false;    // a success without message ids
        std::string body = {};  // when set: answered with this text and the status, unchecked
    };

    PubSubTestBackend(const TestKeyFile& key, std::string serviceAccount, std::string scope)
        : key_(key), serviceAccount_(std::move(serviceAccount)), scope_(std::move(scope)) {
        ScriptedResponse token(200, "", "application/json");
        token.custom = [this](const RecordedRequest& req, ScriptedResponse& r) {
            WaitWhileTokenAnswersHeld();
            AnswerToken(req, r);
        };
        server.Route("POST", "/oauth2/v4/token", token);
        for (const char* topic : kTopics) {
            ScriptedResponse publish(200, "", "application/json");
            const std::string name = topic;
            publish.custom = [this, name](const RecordedRequest& req, ScriptedResponse& r) { AnswerPublish(name, req, r); };
            server.Route("POST", PublishPath(name), publish);
        }
    }

    static std::string PublishPath(const std::string& topic) { return "/v1/projects/quorim-api/topics/" + topic + ":publish"; }
    std::string TokenUrl() const { return server.Url("/oauth2/v4/token"); }
    std::string BaseUrl() const { return server.Url(""); }

    void ScriptToken(std::vector<Answer> answers) {
        std::lock_guard lock(mutex_);
        tokenScript_.insert(tokenScript_.end(), answers.begin(), answers.end());
    }
    void ScriptPublish(const std::string& topic, std::vector<Answer> answers) {
        std::lock_guard lock(mutex_);
        auto& q = publishScript_[topic];
        q.insert(q.end(), answers.begin(), answers.end());
    }
    // Token requests that arrive from now on wait unanswered until ReleaseTokenAnswers (or the
    // backend goes away), so that a test decides when an exchange on its way ends.
    void HoldTokenAnswers() {
        std::lock_guard lock(holdMutex_);
        holdTokens_ = true;
    }
    void ReleaseTokenAnswers() {
        {
            std::lock_guard lock(holdMutex_);
            holdTokens_ = false;
        }
        holdChanged_.notify_all();
    }
    ~PubSubTestBackend() {
        ReleaseTokenAnswers();
        server.Stop();  // no handler runs on past this point
    }

    // Runs on the server's thread as each publish request arrives, before it is answered, with the
    // backend's lock held: whatever it writes that the test reads must be guarded as well.
    void OnPublishReceived(std::function<void(const std::string& topic)> hook) {
        std::lock_guard lock(mutex_);
        onPublish_ = std::move(hook);
    }
    void SetTokenLifetime(int seconds) {
        std::lock_guard lock(mutex_);
        expiresIn_ = seconds;
    }

    std::vector<Message> Messages(const std::string& topic) const {
        std::lock_guard lock(mutex_);
        std::vector<Message> out;
        for (const auto& m : messages_)
            if (m.topic == topic) out.push_back(m);
        return out;
    }
    // Accepted publish requests of a topic, each as its list of record ids ("id" of the data).
    std::vector<std::vector<std::string>> Batches(const std::string& topic) const {
        std::lock_guard lock(mutex_);
        auto it = batches_.find(topic);
        return it == batches_.end() ? std::vector<std::vector<std::string>>{} : it->second;
    }
    size_t PublishRequests(const std::string& topic) const {
        size_t n = 0;
        for (const auto& r : server.Requests())
            if (r.path == PublishPath(topic)) ++n;
        return n;
    }
    size_t TokenRequests() const {
        size_t n = 0;
        for (const auto& r : server.Requests())
            if (r.path == "/oauth2/v4/token") ++n;
        return n;
    }
    // Every secret the backend saw: assertions (JWTs) and the tokens it issued.
    std::vector<std::string> Secrets() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out(assertions_.begin(), assertions_.end());
        out.insert(out.end(), issued_.begin(), issued_.end());
        return out;
    }
    std::vector<std::string> Rejections() const {
        std::lock_guard lock(mutex_);
        return rejections_;
    }

    HttpTestServer server;

private:
    static std::string FormValue(const std::string& body, const std::string& name) {
        size_t start = 0;
        while (start <= body.size()) {
            size_t end = body.find('&', start);
            if (end == std::string::npos) end = body.size();
            const std::string pair = body.substr(start, end - start);
            if (pair.rfind(name + "=", 0) == 0) return PercentDecode(pair.substr(name.size() + 1));
            start = end + 1;
        }
        return {};
    }
    static std::string PercentDecode(const std::string& s) {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '%' && i + 2 < s.size()) {
                out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
                i += 2;
            } else {
                out.push_back(s[i] == '+' ? ' ' : s[i]);
            }
        }
        return out;
    }
    static bool DecodeUrl(const std::string& part, std::string& out) {
        std::vector<std::uint8_t> bytes;
        if (part.find('=') != std::string::npos || !rt::TryBase64UrlDecode(part, bytes)) return false;
        out.assign(bytes.begin(), bytes.end());
        return true;
    }
    static void Fail(ScriptedResponse& r, int status, const std::string& why) {
        r.status = status;
        r.body = nlohmann::json{{"error", why}}.dump();
    }
    // Takes the next scripted answer, if any; true when it decides the answer.
    static bool Scripted(std::deque<Answer>& script, ScriptedResponse& r, bool& noIds) {
        if (script.empty()) return false;
        const Answer a = script.front();
        script.pop_front();
        noIds = a.noIds;
        if (!a.body.empty()) {
            r.status = a.status;
            r.body = a.body;
            return true;
        }
        if (a.hang) {
            r.fault = ServerFault::Hang;
            return true;
        }
        if (a.status != 200) {
            Fail(r, a.status, "scripted");
            return true;
        }
        return false;
    }

    void Reject(ScriptedResponse& r, int status, const std::string& why) {
        rejections_.push_back(why);
        Fail(r, status, why);
    }

    void WaitWhileTokenAnswersHeld() {
        std::unique_lock lock(holdMutex_);
        holdChanged_.wait(lock, [this] { return !holdTokens_; });
    }

    void AnswerToken(const RecordedRequest& req, ScriptedResponse& r) {
        std::lock_guard lock(mutex_);
        bool noIds = false;
        if (Scripted(tokenScript_, r, noIds)) return;
        if (FormValue(req.body, "grant_type") != "urn:ietf:params:oauth:grant-type:jwt-bearer")
            return Reject(r, 400, "unsupported_grant_type");
        const std::string jwt = FormValue(req.body, "assertion");
        assertions_.insert(jwt);
        const size_t dot1 = jwt.find('.'), dot2 = jwt.find('.', dot1 + 1);
        if (dot1 == std::string::npos || dot2 == std::string::npos || jwt.find('.', dot2 + 1) != std::string::npos)
            return Reject(r, 400, "invalid_grant: not three parts");
        std::string header, claimsText, signature;
        if (!DecodeUrl(jwt.substr(0, dot1), header) || !DecodeUrl(jwt.substr(dot1 + 1, dot2 - dot1 - 1), claimsText) ||
            !DecodeUrl(jwt.substr(dot2 + 1), signature))
            return Reject(r, 400, "invalid_grant: not unpadded base64url");
        if (header != R"({"typ":"JWT","alg":"RS256"})") return Reject(r, 400, "invalid_grant: header " + header);
        if (!key_.VerifyRs256(jwt.substr(0, dot2), signature)) return Reject(r, 400, "invalid_grant: signature");
        nlohmann::json claims = nlohmann::json::parse(claimsText, nullptr, false);
        if (!claims.is_object() || claims.value("iss", "") != serviceAccount_ || claims.value("scope", "") != scope_ ||
            claims.value("aud", "") != TokenUrl() || !claims["iat"].is_number_integer() ||
            !claims["exp"].is_number_integer() ||
            claims["exp"].get<long long>() - claims["iat"].get<long long>() != 3300)
            return Reject(r, 400, "invalid_grant: claims " + claimsText);
        const std::string token = "token-" + std::to_string(issued_.size() + 1);
        issued_.insert(token);
        r.body = nlohmann::json{{"access_token", token}, {"expires_in", expiresIn_}, {"token_type", "Bearer"}}.dump();
    }

    void AnswerPublish(const std::string& topic, const RecordedRequest& req, ScriptedResponse& r) {
        std::lock_guard lock(mutex_);
        if (onPublish_) onPublish_(topic);
        bool noIds = false;
        if (Scripted(publishScript_[topic], r, noIds)) return;
        const std::string auth = req.Header("Authorization");
        if (auth.rfind("Bearer ", 0) != 0 || !issued_.count(auth.substr(7))) return Reject(r, 401, "unauthenticated");
        if (req.Header("Content-Type").find("application/json") != 0) return Reject(r, 400, "content type");
        nlohmann::ordered_json body = nlohmann::ordered_json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || body.size() != 1 || !body["messages"].is_array() ||
            body["messages"].empty())
            return Reject(r, 400, "invalid body");
        std::vector<Message> accepted;
        for (const auto& m : body["messages"]) {
            Message message;
            message.topic = topic;
            if (!m.is_object() || !m.contains("data") || !m["data"].is_string()) return Reject(r, 400, "no data");
            if (m.contains("attributes")) {
                if (!m["attributes"].is_object()) return Reject(r, 400, "attributes");
                for (const auto& [k, v] : m["attributes"].items())
                    if (!v.is_string()) return Reject(r, 400, "attribute " + k);
                message.attributes = m["attributes"];
            }
            std::vector<std::uint8_t> bytes;
            if (!rt::TryBase64Decode(m["data"].get<std::string>(), bytes)) return Reject(r, 400, "data not base64");
            message.dataText.assign(bytes.begin(), bytes.end());
            message.data = nlohmann::ordered_json::parse(message.dataText, nullptr, false);
            if (message.data.is_discarded()) return Reject(r, 400, "data not json");
            accepted.push_back(std::move(message));
        }
        nlohmann::json ids = nlohmann::json::array();
        std::vector<std::string> recordIds;
        for (auto& m : accepted) {
            m.messageId = std::to_string(++lastMessageId_);
            ids.push_back(m.messageId);
            recordIds.push_back(m.data.is_object() ? m.data.value("id", "") : "");
            messages_.push_back(m);
        }
        batches_[topic].push_back(recordIds);
        r.body = noIds ? "{}" : nlohmann::json{{"messageIds", ids}}.dump();
    }

    const TestKeyFile& key_;
    const std::string serviceAccount_;
    const std::string scope_;
    mutable std::mutex mutex_;
    std::mutex holdMutex_;
    std::condition_variable holdChanged_;
    bool holdTokens_ = false;
    std::function<void(const std::string&)> onPublish_;
    std::deque<Answer> tokenScript_;
    std::map<std::string, std::deque<Answer>> publishScript_;
    std::set<std::string> assertions_;
    std::set<std::string> issued_;
    std::vector<std::string> rejections_;
    std::vector<Message> messages_;
    std::map<std::string, std::vector<std::vector<std::string>>> batches_;
    long lastMessageId_ = 0;
    int expiresIn_ = 3599;
};

}  // namespace test_support
