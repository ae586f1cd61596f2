/*
 * Keeps two lists, properties and their attributes, and publishes them together as one message.
 * The constructor migrates and loads the stored lists; SetUserProperty merges an update, saves,
 * marks the state dirty and triggers the flusher. The flusher's loop calls FlushUserProperties,
 * which clears the dirty flag before sending and sets it again on failure. A focus notification
 * also triggers the flusher, so unsent state gets another chance without a new change.
 */
#include "analytics/pipeline/zurorororiz_user_properties_controller.h"

#include <map>

#include "analytics/center/parameters_list_extensions.h"
#include "analytics/center/string_harmonization.h"
#include "analytics/pipeline/keys.h"
#include "analytics/pipeline/pub_sub_client.h"
#include "analytics/pipeline/zurorororiz_events_controller.h"
#include "data/local/application_events_hook.h"
#include "data/local/data_cache_local.h"
#include "foundation/tasks_extensions.h"
#include "platform/engine/application.h"

namespace Quorim::Zurorororiz {

namespace {

using Analytics::ParametersListExtensions;

// Null entries and empty keys or values are skipped, so an update cannot blank a stored property.
// The result tells SetUserProperty whether there is anything to save.
bool Merge(AnalyticsParameters& into, const AnalyticsParameters& from) {
    bool changed = false;
    for (const AnalyticsAttribute& entry : from) {
        if (entry.IsNull || entry.Key.empty() || entry.Value.empty()) continue;
        // The compound assignment still calls AddParameter after an earlier entry has changed
        // something; a short-circuiting "or" would drop the rest of the update.
        changed |= ParametersListExtensions::AddParameter(into, entry.Key, rt::Value(entry.Value), Analytics::MODE::KEEP_NEW);
    }
    return changed;
}

// KEEP_EXISTING makes these values fill gaps only, so this has to run after the stored lists are
// loaded.
void AddFirstValues(AnalyticsParameters& list) {
    ParametersListExtensions::AddParameter(list, Keys::INSTALL_DATE, rt::Value(ZurorororizController::UtcNowText()),
                                           Analytics::MODE::KEEP_EXISTING);
    ParametersListExtensions::AddParameter(list, Keys::INSTALL_VERSION, rt::Value(engine::Application::version()),
                                           Analytics::MODE::KEEP_EXISTING);
}

}  // namespace

ZurorororizUserPropertiesController::ZurorororizUserPropertiesController(DataCacheLocalNS::DataCacheLocal& dataCache,
                                                                         PubSubClient* pubSubClient)
    : ZurorororizController(pubSubClient), _dataCache(&dataCache) {
    // Must come before the load below, because it writes the old dictionary's entries under the
    // key that is read next.
    PatchUserProperties();
    _userProps = _dataCache->GetObject<AnalyticsParameters>(USER_PROPS_KEY);
    _userPropsAttributes = _dataCache->GetObject<AnalyticsParameters>(USER_PROPS_ATTRIBUTES_KEY);
    PatchUserPropertiesCasing();
    AddFirstValues(_userProps);
    AddFirstValues(_userPropsAttributes);
    std::weak_ptr<bool> alive = _alive;
    _userPropsFlusher = std::make_unique<ExpBackOff::ExponentialBackOffAsync>(
        [this, alive](const std::string& loopId, int index) -> rt::Task<ExpBackOff::AsyncResult> {
            // The loop can call back after the controller is gone, so this check comes before any
            // use of the captured pointer.
            if (alive.expired()) return rt::Task<ExpBackOff::AsyncResult>::FromResult(ExpBackOff::AsyncResult::FAILED_DEFINITE);
            return FlushUserProperties(loopId, index);
        },
        5000, 5000, 1.0f, 4000, ZurorororizEventsController::LOG_EMITTER);
    _focusHook = std::make_unique<DataCacheLocalNS::ApplicationEventsHook>(
        "ZurorororizUserProperties",
        [this, alive](bool) {
            if (!alive.expired()) TriggerFlusher();
        },
        [] {});
}

ZurorororizUserPropertiesController::~ZurorororizUserPropertiesController() { Dispose(); }

// Ends only the focus trigger. Resetting an empty pointer does nothing, so the destructor may call
// this again after the provider did.
void ZurorororizUserPropertiesController::Dispose() { _focusHook.reset(); }

void ZurorororizUserPropertiesController::PatchUserProperties() {
    // Once the new key exists the old dictionary is no longer read, so it cannot overwrite newer
    // values.
    if (_dataCache->HasDataKey(USER_PROPS_KEY) || !_dataCache->HasDataKey(OLD_USER_PROPS_KEY)) return;
    const auto old = _dataCache->GetDictionary<std::string, std::string>(OLD_USER_PROPS_KEY);
    _dataCache->DeleteKey(OLD_USER_PROPS_KEY);
    AnalyticsParameters list;
    if (old)
        for (const auto& [key, value] : *old)
            ParametersListExtensions::AddParameter(list, key, rt::Value(value), Analytics::MODE::KEEP_NEW);
    _dataCache->SetObject(USER_PROPS_KEY, list);
}

void ZurorororizUserPropertiesController::PatchUserPropertiesCasing() {
    // Counting down keeps the indexes still to be visited valid: with three entries, erasing index
    // 1 moves index 2 down to 1, which was already checked, while index 0 stays put.
    for (std::size_t i = _userProps.size(); i-- > 0;) {
        const std::string key = _userProps[i].Key;
        const std::string snake = Analytics::StringHarmonization::ToLowerSnakeCase(key);
        if (snake == key) continue;
        // Copied before the erase, which destroys the entry it comes from.
        const std::string value = _userProps[i].Value;
        _userProps.erase(_userProps.begin() + static_cast<std::ptrdiff_t>(i));
        // KEEP_NEW lets the renamed entry win: if both "Level" and "level" are stored, the value
        // of "Level" replaces the other.
        ParametersListExtensions::AddParameter(_userProps, snake, rt::Value(value), Analytics::MODE::KEEP_NEW);
    }
    _dataCache->SetObject(USER_PROPS_KEY, _userProps);
}

void ZurorororizUserPropertiesController::Save() {
    _dataCache->SetObject(USER_PROPS_KEY, _userProps);
    _dataCache->SetObject(USER_PROPS_ATTRIBUTES_KEY, _userPropsAttributes);
}

void ZurorororizUserPropertiesController::SetUserProperty(const Analytics::UserProperties& properties) {
    const bool changedProps = Merge(_userProps, properties.Parameters);
    const bool changedAttributes = Merge(_userPropsAttributes, properties.Attributes);
    // An update that repeats known values costs neither a store write nor a request.
    if (!changedProps && !changedAttributes) return;
    Save();
    _isDirty = true;
    TriggerFlusher();
}

void ZurorororizUserPropertiesController::TriggerFlusher() {
    if (_isDirty) TasksExtensions::HandleBackgroundException(_userPropsFlusher->Start());
}

rt::Task<ExpBackOff::AsyncResult> ZurorororizUserPropertiesController::FlushUserProperties(const std::string& /*loopId*/,
                                                                                            int /*attemptIndex*/) {
    // Cleared before the wait, not after it: a property set while the request is in flight raises
    // the flag again, and the success path leaves it raised, so the next trigger sends that
    // change.
    _isDirty = false;
    std::string body = GenerateUserPropMessage();
    std::weak_ptr<bool> alive = _alive;
    const PUB_SUB_RESPONSE response = co_await _pubSubClient->PushMessage(std::move(body), PublishUserPropertiesUrl(), 1);
    // The controller may have been destroyed during the request, so no member may be touched
    // before this check.
    if (alive.expired()) co_return ExpBackOff::AsyncResult::FAILED_DEFINITE;
    if (response == PUB_SUB_RESPONSE::SUCCESS) co_return ExpBackOff::AsyncResult::SUCCEEDED;
    _isDirty = true;
    // A local fatal failure is reported as definite, every other failure as retryable. The flag
    // stays set in both cases, so a later focus change or property update can start the flusher
    // again.
    co_return response == PUB_SUB_RESPONSE::LOCAL_FATAL_FAILURE ? ExpBackOff::AsyncResult::FAILED_DEFINITE
                                                                : ExpBackOff::AsyncResult::FAILED_RETRYABLE;
}

std::string ZurorororizUserPropertiesController::GenerateUserPropMessage() {
    AnalyticsUserProperties record(_userProps, _userPropsAttributes);
    // The message is empty until the first build, so equal empty lists cannot pass for a cached
    // body. The text is returned as a copy, which the caller can move into its request without
    // emptying the cache.
    if (_message && record._parameters == _messageParameters && record._attributes == _messageAttributes) return *_message;
    _messageParameters = record._parameters;
    _messageAttributes = record._attributes;
    _message = PublishBody({GenerateMessageAttributesFromList(record)});
    return *_message;
}

}  // namespace Quorim::Zurorororiz
