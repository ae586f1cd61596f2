/*
 * Puts consent collection behind one abstract class, so the manager can start a provider, ask
 * whether a first popup is due, show it and report the answer without knowing which kind runs.
 * Init comes first, because a provider may learn only there whether a popup is needed and which
 * notice version applies. The base class keeps the notice and display ids that go into reports,
 * while the concrete class decides how an answer is collected. GdprAnalytics works on a provider
 * it doesn't own.
 */
#pragma once
// The consent providers' contract (AGdprProvider), the test-flow provider and the popup analytics
// (GdprAnalytics). Providers are interchangeable behind the consent manager; each writes its
// answers into the consent storage in its own mode. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "analytics/center/analytics_records.h"
#include "platform/runtime/guid.h"
#include "platform/runtime/task.h"
#include "privacy/consent/consent_storage.h"
#include "privacy/consent/gdpr_remote_config.h"

namespace Quorim {
class OnlineCheckerService;
namespace Analytics {
class AnalyticsService;
}
}  // namespace Quorim

namespace Quorim::GDPR {

class GDPRManager;
using Analytics::ParamDict;

// Portrait or portrait upside down.
bool IsPortraitScreen();

class AGdprProvider {
public:
    // Keeps three raw pointers without taking ownership, so what they point to must outlive the
    // provider's use of it. UserCentricsProvider accepts a null online checker and treats it as
    // being offline.
    AGdprProvider(GDPRManager* manager, ConsentStorage* storage, OnlineCheckerService* onlineChecker)
        : GdprManager(manager), Storage(storage), OnlineChecker(onlineChecker) {}
    virtual ~AGdprProvider() = default;

    virtual std::string ProviderName() const = 0;
    // Empty until it is set. UserCentricsProvider sets it only when the platform reports ready, so
    // a start that relies on a stored TC string leaves it empty.
    virtual std::string NoticeVersion() const { return _noticeVersion; }
    virtual void SetNoticeVersion(const std::string& version) { _noticeVersion = version; }
    virtual std::string NoticeId() const { return _noticeId; }
    virtual void SetNoticeId(const std::string& id) { _noticeId = id; }
    virtual ConsentModeType ConsentMode() const = 0;
    virtual rt::Task<bool> Init() = 0;
    // Complete once the answer is stored and sent.
    virtual rt::Task<void> ShowFirstOpenPopup() = 0;
    virtual rt::Task<void> ShowPopup(const std::string& location) = 0;
    // Ask only after Init has completed: UserCentricsProvider answers from a flag its ready
    // callback fills, and that flag is false until then.
    virtual rt::Task<bool> NeedsFirstPopup() = 0;
    virtual bool IsPortrait() const;
    // One close event per answer: refills `parameters` and hands it to `emit` each time.
    virtual void AppendClosePopupAnalyticsParameters(ParamDict& parameters,
                                                     const std::function<void(ParamDict&)>& emit) = 0;

    // "cmp_display_id", "cmp_provider", "cmp_version".
    void AppendAnalyticsParameters(ParamDict& parameters) const;
    // Parameters appended between two calls carry the same id, which lets the events of one popup
    // be tied together.
    void SetDisplayId() { _cmpDisplayId = rt::Guid::NewGuid(); }

protected:
    GDPRManager* GdprManager;
    ConsentStorage* Storage;
    OnlineCheckerService* OnlineChecker;
    rt::Guid _cmpDisplayId;
    std::string _noticeVersion;
    std::string _noticeId;
};

// The test flows: nothing shown, every consent reading forced to yes (1) or no (2).
class OverrideConsentProvider : public AGdprProvider {
public:
    OverrideConsentProvider(GDPRManager* manager, ConsentStorage* storage, OnlineCheckerService* onlineChecker,
                            ConsentTestFlow flow)
        : AGdprProvider(manager, storage, onlineChecker), _flow(flow) {}

    std::string ProviderName() const override { return "OverrideConsent"; }
    ConsentModeType ConsentMode() const override { return ConsentModeType::Boolean; }
    rt::Task<bool> Init() override;
    // Already completed, so a caller that awaits the popup goes straight on.
    rt::Task<void> ShowFirstOpenPopup() override { return rt::Task<void>::FromResult(); }
    rt::Task<void> ShowPopup(const std::string&) override { return rt::Task<void>::FromResult(); }
    rt::Task<bool> NeedsFirstPopup() override { return rt::Task<bool>::FromResult(false); }
    // No popup means no answer to report, so emit is not called and the parameters stay untouched.
    void AppendClosePopupAnalyticsParameters(ParamDict&, const std::function<void(ParamDict&)>&) override {}

private:
    ConsentTestFlow _flow;
};

class GdprAnalytics {
public:
    static constexpr const char* FIRST_OPEN_LOCATION = "first_open";
    static constexpr const char* DISPLAY_EVENT = "display_cmp_popup";
    static constexpr const char* CLOSE_EVENT = "close_cmp_popup";
    static constexpr const char* LOCATION = "location";
    static constexpr const char* IS_FALLBACK_MODE = "is_fallback_mode";
    static constexpr const char* CMP_VERSION = "cmp_version";
    static constexpr const char* CONSENT_GIVEN = "consent_given";
    static constexpr const char* CMP_PROVIDER = "cmp_provider";
    static constexpr const char* CMP_DISPLAY_ID = "cmp_display_id";
    // UserCentricsProvider fills the vendor keys once per service in the answer: an answer with
    // three services gives three sets of close parameters.
    static constexpr const char* VENDOR_NAME = "vendor_name";
    static constexpr const char* VENDOR_ID = "vendor_id";
    static constexpr const char* PURPOSE_ID = "purpose_id";
    static constexpr const char* CONSENT_TYPE = "consent_type";
    static constexpr const char* VENDOR_VERSION = "vendor_version";
    static constexpr const char* VENDOR_ESSENTIAL = "vendor_essential";

    GdprAnalytics(Analytics::AnalyticsService* analytics, AGdprProvider* provider)
        : _analytics(analytics), _provider(provider) {}

    void DisplayPopup(const std::string& location, bool isFallbackMode);
    void ClosePopup(const std::string& location, bool isFallbackMode);

private:
    Analytics::AnalyticsService* _analytics;
    AGdprProvider* _provider;
};

}  // namespace Quorim::GDPR
