/*
 * Passes records from the analytics hub to Firebase Analytics through a queue that waits for the
 * Firebase status. AsyncInit starts InitializeFirebase and returns; that coroutine subscribes to
 * three hub events, awaits the status, then opens or closes held_. The Send methods wrap their
 * record in a closure and give it to held_, which runs it now, later or not at all, and Log is
 * reached from inside those closures. A reset drops the subscriptions but leaves held_ alone, so
 * waiting records survive into the next start.
 */
#include "analytics/bridges/firebase/firebase_provider.h"

#include <unicode/uchar.h>

#include "analytics/bridges/firebase/firebase_initializer_service.h"
#include "analytics/bridges/sdk_tally.h"
#include "analytics/center/analytics_service.h"
#include "foundation/tasks_extensions.h"
#include "platform/runtime/type_registry.h"
#include "platform/runtime/utf.h"
#include "services/core/services_manager.h"
#include "services/logging/drav_log.h"

namespace Quorim::Analytics {
namespace {

// Letters, decimal digits, combining marks and connector punctuation, of any script.
bool IsWordCharacter(char32_t cp) {
    switch (u_charType(static_cast<UChar32>(cp))) {
        case U_UPPERCASE_LETTER:
        case U_LOWERCASE_LETTER:
        case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER:
        case U_OTHER_LETTER:
        case U_NON_SPACING_MARK:
        case U_ENCLOSING_MARK:
        case U_COMBINING_SPACING_MARK:
        case U_DECIMAL_DIGIT_NUMBER:
        case U_CONNECTOR_PUNCTUATION: return true;
        default: return false;
    }
}

}  // namespace

FirebaseProvider::FirebaseProvider() : held_(SDK_NAME, SdkBridgesConfig::MaxHeldRecords()) {}

FirebaseProvider::~FirebaseProvider() { Unsubscribe(); }

std::vector<const rt::TypeInfo*> FirebaseProvider::GetDependencyClasses() {
    return {&rt::TypeOf<AnalyticsService>(), &rt::TypeOf<FirebaseInitializerService>()};
}

rt::Task<ServiceInitializationResponse::Ptr> FirebaseProvider::AsyncInit() {
    // The success returned below says nothing of Firebase itself: whether it became ready shows in
    // the state of held_.
    TasksExtensions::HandleBackgroundException(InitializeFirebase());
    return rt::Task<ServiceInitializationResponse::Ptr>::FromResult(ServiceInitializationResponse::Success());
}

void FirebaseProvider::ResetService() { Unsubscribe(); }

void FirebaseProvider::Unsubscribe() {
    // An id of 0 means not subscribed. Zeroing the ids lets a reset, a restart and the destructor
    // call this in turn without removing a handler twice.
    if (!_analytics) return;
    if (eventHandler_) _analytics->OnEvent.Remove(eventHandler_);
    if (revenueHandler_) _analytics->OnAdRevenue.Remove(revenueHandler_);
    if (conversionHandler_) _analytics->OnConversionEvent.Remove(conversionHandler_);
    eventHandler_ = revenueHandler_ = conversionHandler_ = 0;
}

rt::Task<void> FirebaseProvider::InitializeFirebase() {
    if (!depsGiven_) {
        _analytics = ServicesManager::Instance().GetService<AnalyticsService>();
        initializer_ = ServicesManager::Instance().GetService<FirebaseInitializerService>();
    }
    // With either service missing, the coroutine ends here, before a handler is added.
    if (!_analytics || !initializer_) co_return;
    // A new start after a reset waits for the status again; records still held stay held.
    if (held_.IsOpen() || held_.HeldCount() == 0)
        held_ = HeldRecords(SDK_NAME, SdkBridgesConfig::MaxHeldRecords());
    Unsubscribe();
    // The handlers go in before the wait below, so records that arrive during it are held rather
    // than missed.
    eventHandler_ = _analytics->OnEvent.Add([this](const auto& r) { SendEvent(r); });
    revenueHandler_ = _analytics->OnAdRevenue.Add([this](const auto& r) { SendAdRevenue(r); });
    conversionHandler_ = _analytics->OnConversionEvent.Add([this](const auto& r) { SendConversionEvent(r); });

    auto status = initializer_->StatusTask();
    // No task to wait for yet, so the check is started here; otherwise the existing one is
    // awaited.
    if (!status) status = initializer_->InitializeFirebase();
    // The provider can be destroyed while the coroutine is suspended. life_ goes with it, so this
    // weak pointer tells, without touching a member, whether the members may still be used after
    // the wait.
    const std::weak_ptr<char> alive = life_;
    const ServiceInitializationResponse::Ptr result = co_await status;
    if (alive.expired()) co_return;
    // Whatever the status, as the SDK expects it of every start.
    sdk::FirebaseAnalytics::SetAnalyticsCollectionEnabled(true);
    sdk::FirebaseAnalytics::SetConsent({{sdk::ConsentType::AdStorage, sdk::ConsentStatus::Granted},
                                        {sdk::ConsentType::AnalyticsStorage, sdk::ConsentStatus::Granted}});
    // Compares pointers, so the shared Success object is what opens the queue; a separately built
    // response closes it, whatever its status.
    if (result == ServiceInitializationResponse::Success())
        held_.Open();
    else
        held_.Close([] { Logging::DravLog::Error(FirebaseInitializerService::NOT_READY_LINE); });
}

void FirebaseProvider::Log(const std::string& name, const std::vector<sdk::Parameter>& parameters, int kind) {
    sdk::FirebaseAnalytics::LogEvent(name, parameters);
    // Counted at the moment of sending, so records that are still held or were dropped are not in
    // the tally.
    SdkTally::Count(SDK_NAME, static_cast<SdkTally::Kind>(kind));
}

void FirebaseProvider::SendEvent(const std::shared_ptr<const UserEvent>& record) {
    if (!record) return;
    // The closure shares ownership of the record, which can therefore wait past the end of the
    // hub's call. Name and parameters are built when the closure runs, not on arrival.
    held_.Deliver([this, record] {
        Log(CleanEventName(record->Key), ConvertIntoFirebaseParameters(record->Parameters, record->EventValue),
            static_cast<int>(SdkTally::Kind::Event));
    });
}

void FirebaseProvider::SendConversionEvent(const std::shared_ptr<const ConversionEvent>& record) {
    if (!record) return;
    held_.Deliver([this, record] {
        Log(CleanEventName(record->EventName), ConvertIntoFirebaseParameters(record->Parameters, record->EventValue),
            static_cast<int>(SdkTally::Kind::Conversion));
    });
}

void FirebaseProvider::SendAdRevenue(const std::shared_ptr<const AdRevenueEvent>& record) {
    if (!record) return;
    held_.Deliver([this, record] {
        Log(AD_IMPRESSION_EVENT,
            {
                {"ad_platform", record->MediationName},
                {"ad_source", record->NetworkName},
                {"ad_unit_name", record->AdUnitIdentifier},
                {"ad_format", record->Placement},
                {"currency", record->Currency},
                {"value", record->Revenue},
                {sdk::FirebaseAnalytics::ParameterValue, static_cast<double>(record->EventValue)},
            },
            static_cast<int>(SdkTally::Kind::Revenue));
    });
}

std::vector<sdk::Parameter> FirebaseProvider::ConvertIntoFirebaseParameters(const AnalyticsParameters& parameters,
                                                                           float eventValue) {
    std::vector<sdk::Parameter> out;
    out.reserve(std::min<std::size_t>(parameters.size() + 1, ParametersLimit));
    out.emplace_back(sdk::FirebaseAnalytics::ParameterValue, static_cast<double>(eventValue));
    for (const auto& a : parameters) {
        // The event value already fills the first slot and counts towards the limit of 25. Of 30
        // parameters the first 24 in iteration order are sent and the last six are left out.
        if (out.size() >= static_cast<std::size_t>(ParametersLimit)) break;
        out.emplace_back(a.Key, a.Value);
    }
    return out;
}

// Works on whole code points, so an accented letter is copied with all its bytes and a multi-byte
// symbol becomes a single "_". For example "3d view!" gives "3d_view_" and, as it starts with a
// digit, "event_3d_view_". An empty name stays empty.
std::string FirebaseProvider::CleanEventName(const std::string& name) {
    std::string cleaned;
    cleaned.reserve(name.size());
    std::size_t pos = 0;
    bool first = true, leadingDigit = false;
    while (pos < name.size()) {
        const std::size_t start = pos;
        const char32_t cp = rt::NextCodePoint(name, pos);
        if (first) leadingDigit = u_charType(static_cast<UChar32>(cp)) == U_DECIMAL_DIGIT_NUMBER;
        first = false;
        if (IsWordCharacter(cp))
            cleaned.append(name, start, pos - start);
        else
            cleaned += '_';
    }
    return leadingDigit ? "event_" + cleaned : cleaned;
}

}  // namespace Quorim::Analytics
