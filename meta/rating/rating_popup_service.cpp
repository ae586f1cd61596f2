/*
 * Asks the player for a rating through a native dialog and remembers a final answer. The service
 * admits one request per session, reports it to analytics and awaits the task of a temporary
 * object that receives the dialog's answer. Finish completes that task and destroys the object,
 * whether the answer came from a button or the dialog could not be opened. The plugin wrapper
 * turns exceptions into a false result, which becomes NOT_SHOWN.
 */
#include "meta/rating/rating_popup_service.h"

#include <mutex>

#include "analytics/game_events/navigation_events_service.h"
#include "data/local/data_cache_local.h"
#include "platform/engine/application.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/runtime/type_registry.h"
#include "services/core/services_manager.h"

namespace Quorim {

// ---------------------------------------------------------------------------------------------
// The plugin

namespace {
// Guards the two native objects below; Init and ResetForTests both take it.
std::mutex nativeMutex;
std::shared_ptr<engine::NativeObject> bridge;
std::shared_ptr<engine::NativeObject> activity;
}  // namespace

void AndroidNative::Init() {
    std::lock_guard lock(nativeMutex);
    // Later calls keep the existing bridge. If creating it throws, it stays empty and the next
    // call tries again.
    if (bridge) return;
    bridge = engine::NativeBridge::New(PLUGIN_CLASS);
    activity = engine::NativeBridge::CurrentActivity();
}

void AndroidNative::ResetForTests() {
    std::lock_guard lock(nativeMutex);
    bridge.reset();
    activity.reset();
}

// The inner catch handles a plugin call that fails within the lambda, the outer one a failure in
// Init or in the hand-over to the UI thread. Both log a warning and give false, so callers need no
// handling of their own.
bool AndroidNative::CallStatic(const std::string& method, const engine::NativeArgs& args) {
    try {
        Init();
        bool reached = true;
        // The lambda works on locals by reference and its result is read straight afterwards, so
        // this relies on RunOnUiThread having run it by the time it returns.
        engine::NativeBridge::RunOnUiThread([&] {
            try {
                engine::NativeBridge::CallStatic(PLUGIN_CLASS, method, args);
            } catch (const std::exception& e) {
                reached = false;
                engine::Debug::LogWarning(std::string("[AndroidNative] ") + method + " failed: " + e.what());
            }
        });
        return reached;
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("[AndroidNative] ") + method + " failed: " + e.what());
        return false;
    }
}

bool AndroidNative::ShowRateUsPopUp(const std::string& title, const std::string& message, const std::string& rate,
                                    const std::string& remind, const std::string& declined) {
    // The arguments are passed by position, so their order must match the plugin method's
    // parameters.
    return CallStatic("ShowRatePopup", {title, message, rate, remind, declined});
}

bool AndroidNative::RedirectToAppStoreRatingPage(const std::string& appLink) {
    return CallStatic("OpenAppRatingPage", {appLink});
}

// ---------------------------------------------------------------------------------------------
// The dialog's object

rt::Task<MESSAGE_STATE> AndroidRateUsPopUp::Create() { return Create(AndroidPopUpOptions{}); }

rt::Task<MESSAGE_STATE> AndroidRateUsPopUp::Create(AndroidPopUpOptions options) {
    // A missing or empty link becomes the store page of this application: for the identifier
    // com.example.game it ends in "?id=com.example.game".
    if (!options.appLink || options.appLink->empty())
        options.appLink = storePageAddress + "?id=" + engine::Application::identifier();
    engine::GameObject* holder = engine::GameObject::Create(OBJECT_NAME);
    AndroidRateUsPopUp* popup = holder->AddComponent<AndroidRateUsPopUp>();
    popup->_appLink = *options.appLink;
    // Taken before the plugin is called, because a failed call goes through Finish, which destroys
    // the object that owns the task's source.
    rt::Task<MESSAGE_STATE> answer = popup->_tcs.GetTask();
    if (!AndroidNative::ShowRateUsPopUp(options.title, options.message, options.rate, options.remind,
                                        options.declined)) {
        // No dialog: no answer will ever come.
        popup->Finish(MESSAGE_STATE::NOT_SHOWN);
    }
    return answer;
}

void AndroidRateUsPopUp::OnRatePopUpCallBack(const std::string& buttonIndex) {
    // NOT_SHOWN stands for "no answer yet" here, so only the first callback counts and a repeated
    // one is ignored.
    if (_previousMessageState != MESSAGE_STATE::NOT_SHOWN) return;
    MESSAGE_STATE state = MESSAGE_STATE::CLOSED;
    if (buttonIndex == REMIND_ANSWER) {
        state = MESSAGE_STATE::REMIND;
    } else if (buttonIndex == DECLINED_ANSWER) {
        state = MESSAGE_STATE::DECLINED;
    } else if (buttonIndex == RATE_ANSWER) {
        state = MESSAGE_STATE::RATED;
        // The state stays RATED whatever the redirect returns; it records the button pressed, not
        // a rating given in the store.
        AndroidNative::RedirectToAppStoreRatingPage(_appLink);
    } else {
        engine::Debug::LogWarning("[AndroidRateUsPopUp] unknown answer \"" + buttonIndex + "\": closed.");
    }
    Finish(state);
}

void AndroidRateUsPopUp::Finish(MESSAGE_STATE state) {
    // Marked answered even when no dialog came, so that nothing later is taken.
    _previousMessageState = state == MESSAGE_STATE::NOT_SHOWN ? MESSAGE_STATE::CLOSED : state;
    // Completes the task that Create returned, which lets the awaiting flow go on; the holder
    // object has then done its work and is destroyed.
    _tcs.TrySetResult(state);
    engine::Object::Destroy(gameObject());
}

// ---------------------------------------------------------------------------------------------
// The service

std::vector<const rt::TypeInfo*> RatingPopUpService::GetDependencyClasses() {
    // AsyncInit fetches these same two services, so they are declared as dependencies; a service
    // added there belongs in this list as well.
    return {&rt::TypeOf<DataCacheLocalNS::DataCacheLocal>(), &rt::TypeOf<Analytics::NavigationEventsService>()};
}

rt::Task<ServiceInitializationResponse::Ptr> RatingPopUpService::AsyncInit() {
    _dataCache = ServicesManager::Instance().GetService<DataCacheLocalNS::DataCacheLocal>();
    _navigationEvents = ServicesManager::Instance().GetService<Analytics::NavigationEventsService>();
    co_return ServiceInitializationResponse::Success();
}

bool RatingPopUpService::HasAlreadyRated() {
    // Without a cache the answer is false, so the dialog may still be offered.
    return _dataCache && _dataCache->GetBool(ALREADY_RATED_CACHE_KEY, false);
}

rt::Task<MESSAGE_STATE> RatingPopUpService::ShowRatePopUp(const std::string& location) {
    return ShowRatePopUp(location, AndroidPopUpOptions{});
}

rt::Task<MESSAGE_STATE> RatingPopUpService::ShowRatePopUp(const std::string& location,
                                                         const AndroidPopUpOptions& options) {
    if (_alreadyShownThisSession) return rt::Task<MESSAGE_STATE>::FromResult(MESSAGE_STATE::NOT_SHOWN);
    // Set before the flow starts, so a second request made while the dialog is still open gets
    // NOT_SHOWN and sends no event.
    _alreadyShownThisSession = true;
    if (_navigationEvents) _navigationEvents->ShowPopup(ANALYTICS_POPUP_ID, location);
    return AndroidFlow(options);
}

// The options are taken by value because the coroutine can outlive the caller's object, which
// ShowRatePopUp receives only by reference.
rt::Task<MESSAGE_STATE> RatingPopUpService::AndroidFlow(AndroidPopUpOptions options) {
    if (HasAlreadyRated()) co_return MESSAGE_STATE::NOT_SHOWN;
    const MESSAGE_STATE answer = co_await AndroidRateUsPopUp::Create(std::move(options));
    // Declining is as final as rating: either stores the flag, and later requests end with
    // NOT_SHOWN. REMIND and CLOSED store nothing, so a later session can ask again.
    if ((answer == MESSAGE_STATE::RATED || answer == MESSAGE_STATE::DECLINED) && _dataCache)
        _dataCache->SetBool(ALREADY_RATED_CACHE_KEY, true);
    co_return answer;
}

}  // namespace Quorim
