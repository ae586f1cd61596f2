#pragma once
// The rating prompt: the outside party's native rating dialog, asked at most once per session and
// never again once the player rated or declined (local store "alreadyRatedApp"). Each prompt is
// reported to navigation analytics as the popup "rating". The race reaches it as its
// IRatingPopUpService.
//
// AndroidRateUsPopUp is the scene object that waits for the dialog's answer (a native message by
// object name); AndroidNative calls the plugin class on the platform's UI thread.
// Only the dialog's three buttons count as answers: another text closes the prompt with nothing
// stored, and a dialog that cannot be shown ends the wait as not shown.
// Main thread only.
#include <memory>
#include <string>

#include "game/neighbours/popups.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/native_bridge.h"
#include "platform/runtime/object.h"
#include "platform/runtime/task.h"
#include "services/core/service_contracts.h"

namespace Quorim {

namespace DataCacheLocalNS {
class DataCacheLocal;
}
namespace Analytics {
class NavigationEventsService;
}

struct RatingpopupVersion {
    static constexpr const char* Version = "5.0.1";
};

class AndroidNative {
public:
    static constexpr const char* PLUGIN_CLASS = "com.tag.nativepopup.PopupManager";
    // Whether the call reached the plugin.
    static bool ShowRateUsPopUp(const std::string& title, const std::string& message, const std::string& rate,
                                const std::string& remind, const std::string& declined);
    static bool RedirectToAppStoreRatingPage(const std::string& appLink);
    static bool CallStatic(const std::string& method, const engine::NativeArgs& args);
    // Forgets the plugin instance (tests).
    static void ResetForTests();

private:
    static void Init();
};

class AndroidRateUsPopUp : public engine::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "AndroidRateUsPopUp";
    // The dialog's button indices.
    static constexpr const char* RATE_ANSWER = "0";
    static constexpr const char* REMIND_ANSWER = "1";
    static constexpr const char* DECLINED_ANSWER = "2";
    // The store's page of an application, its id in the query key "id" (a setting).
    static inline std::string storePageAddress = "https://play.google.com/store/apps/details";

    static rt::Task<MESSAGE_STATE> Create();
    static rt::Task<MESSAGE_STATE> Create(AndroidPopUpOptions options);
    // The dialog's answer; only the first counts.
    void OnRatePopUpCallBack(const std::string& buttonIndex);

    std::string _appLink;
    MESSAGE_STATE _previousMessageState = MESSAGE_STATE::NOT_SHOWN;

private:
    void Finish(MESSAGE_STATE state);
    rt::TaskCompletionSource<MESSAGE_STATE> _tcs;
};

class RatingPopUpService : public rt::Object, public IServiceWithDependencies, public IRatingPopUpService {
public:
    static constexpr const char* ALREADY_RATED_CACHE_KEY = "alreadyRatedApp";
    static constexpr const char* ANALYTICS_POPUP_ID = "rating";

    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override { _alreadyShownThisSession = false; }

    bool HasAlreadyRated();
    rt::Task<MESSAGE_STATE> ShowRatePopUp(const std::string& location);
    rt::Task<MESSAGE_STATE> ShowRatePopUp(const std::string& location, const AndroidPopUpOptions& options) override;

private:
    rt::Task<MESSAGE_STATE> AndroidFlow(AndroidPopUpOptions options);

    DataCacheLocalNS::DataCacheLocal* _dataCache = nullptr;
    Analytics::NavigationEventsService* _navigationEvents = nullptr;
    bool _alreadyShownThisSession = false;
};

}  // namespace Quorim
