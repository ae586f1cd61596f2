#pragma once
// The first-generation answer envelope: status, data, errors. Read from the answer by member name
// ("status", "data", "errors"; the data through the plain-object serializer, so T is a registered
// type). Every failure the client makes is a fresh envelope of its own, so overlapping failures
// never share errors.
//
// Not thread-safe: one envelope belongs to one caller.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "backend/api_v1/auth_type.h"
#include "platform/runtime/json_utility.h"
#include "platform/runtime/type_registry.h"

namespace Quorim {

class DravApiError {
public:
    DravApiError() = default;
    DravApiError(std::string route, std::string message) : message(std::move(message)), _route(std::move(route)) {}

    int code = 0;
    int httpStatus = 0;
    std::string message;
    std::string text;
    std::string type;

    int Code() const { return code; }
    int HttpStatus() const { return httpStatus; }
    const std::string& Message() const { return message; }
    const std::string& Text() const { return text; }
    const std::string& Type() const { return type; }
    const std::string& Route() const { return _route; }

    // "[DravApiError] code: C, httpStatus: H, message: M | route".
    std::string ToString() const;
    static DravApiError FromJson(const nlohmann::json& node);

private:
    std::string _route;
};

using DravApiErrors = std::vector<DravApiError>;

// The shared, non-generic part: status and errors, and their texts.
class DravApiResponseBase {
public:
    virtual ~DravApiResponseBase() = default;

    int status = static_cast<int>(ResponseStatus::UNDEFINED);
    std::optional<DravApiErrors> errors;

    ResponseStatus Status() const { return static_cast<ResponseStatus>(status); }
    const std::optional<DravApiErrors>& Errors() const { return errors; }

    // Replace the error list, or (overwrite false, with a list present) append to it.
    void SetErrors(DravApiErrors more, bool overwrite);
    // "" without errors; else ", errors:\n" and one "<error>\n" per error.
    std::string GetErrorsString() const;
    // Compact JSON [{"message":..,"route":..}] (empty members left out); nullopt without errors.
    std::optional<std::string> GetJsonErrorString() const;
    // "[<type name>] status: NAME (N)", ", data: <text>" when there is data text, then the errors.
    std::string ToString() const;

protected:
    virtual std::string TypeName() const = 0;
    virtual std::string DataText() const = 0;
};

template <class T>
class DravApiResponse : public DravApiResponseBase {
public:
    using Ptr = std::shared_ptr<DravApiResponse<T>>;

    DravApiResponse() = default;
    explicit DravApiResponse(T value) : data(std::move(value)) { status = static_cast<int>(ResponseStatus::SUCCESS); }
    explicit DravApiResponse(ResponseStatus s) { status = static_cast<int>(s); }

    std::optional<T> data;
    const std::optional<T>& Data() const { return data; }

    DravApiResponse& WithError(DravApiError error, bool overwrite) {
        SetErrors({std::move(error)}, overwrite);
        return *this;
    }
    DravApiResponse& WithErrors(DravApiErrors list, bool overwrite) {
        SetErrors(std::move(list), overwrite);
        return *this;
    }
    DravApiResponse& WithErrorMessage(std::string route, std::string message, bool overwrite) {
        return WithError(DravApiError(std::move(route), std::move(message)), overwrite);
    }

    // Fresh failure envelopes.
    static Ptr Failure(ResponseStatus s) { return std::make_shared<DravApiResponse<T>>(s); }
    static Ptr AuthRequiredResponse() { return Failure(ResponseStatus::AUTH_REQUIRED); }
    static Ptr IdRequiredResponse() { return Failure(ResponseStatus::ID_REQUIRED); }
    static Ptr CancelledResponse() { return Failure(ResponseStatus::CANCELLED); }
    static Ptr ReloadResponse() { return Failure(ResponseStatus::RELOAD); }
    static Ptr RetryResponse() { return Failure(ResponseStatus::RETRY); }
    static Ptr ErrorResponse(DravApiErrors list) {
        auto r = Failure(ResponseStatus::RELOAD);
        r->errors = std::move(list);
        return r;
    }

    // The envelope of an answer text; throws (nlohmann or rt::ArgumentException) when it is not one.
    static Ptr Parse(const std::string& text) {
        const nlohmann::json doc = nlohmann::json::parse(text);
        if (!doc.is_object()) throw std::invalid_argument("the answer is not a JSON object");
        auto r = std::make_shared<DravApiResponse<T>>();
        if (doc.contains("status") && !doc["status"].is_null()) r->status = doc["status"].template get<int>();
        if (doc.contains("data") && !doc["data"].is_null()) r->data = rt::JsonUtility::FromJson<T>(doc["data"].dump());
        if (doc.contains("errors") && doc["errors"].is_array()) {
            DravApiErrors list;
            for (const auto& e : doc["errors"]) list.push_back(DravApiError::FromJson(e));
            r->errors = std::move(list);
        }
        return r;
    }

protected:
    std::string TypeName() const override {
        return "DravApiResponse`1[" + rt::TypeOf<T>().FullName() + "]";
    }
    std::string DataText() const override {
        if constexpr (requires(const T& t) { t.ToString(); }) {
            return data ? data->ToString() : std::string();
        } else {
            return std::string();
        }
    }
};

// The answer of the "timestamp" route.
struct TimestampData {
    std::int64_t timestamp = 0;
    std::int64_t Timestamp() const { return timestamp; }
    std::string ToString() const { return "timestamp: " + std::to_string(timestamp); }
};

}  // namespace Quorim
