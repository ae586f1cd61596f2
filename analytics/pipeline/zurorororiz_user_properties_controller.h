#pragma once
// ZurorororizUserPropertiesController: the pipeline's own persisted copy of the player's user
// properties, published whole to the user-properties topic whenever it changed, every 5 s until a
// publish succeeds. Entries are merged and never removed.
//
// Stored keys: "Zurorororiz.UserProperties" and "Zurorororiz.UserProperties.Attributes" (each
// {"value": [{"_key","_value"}, ...]}); the older "GoogleZurorororizUserProps" dictionary is
// taken over once.
//
// Threading: main thread only (hub and focus notifications, the retry loop).
#include <memory>
#include <optional>
#include <string>

#include "analytics/pipeline/zurorororiz_controller.h"
#include "platform/runtime/task.h"
#include "services/backoff/exponential_back_off.h"

namespace Quorim::DataCacheLocalNS {
class DataCacheLocal;
class ApplicationEventsHook;
}  // namespace Quorim::DataCacheLocalNS

namespace Quorim::Zurorororiz {

class ZurorororizUserPropertiesController : public ZurorororizController {
public:
    static constexpr const char* USER_PROPS_KEY = "Zurorororiz.UserProperties";
    static constexpr const char* USER_PROPS_ATTRIBUTES_KEY = "Zurorororiz.UserProperties.Attributes";
    static constexpr const char* OLD_USER_PROPS_KEY = "GoogleZurorororizUserProps";
    static constexpr const char* USER_PROPERTIES_TOPIC = "user_properties";

    ZurorororizUserPropertiesController(DataCacheLocalNS::DataCacheLocal& dataCache, PubSubClient* pubSubClient);
    ~ZurorororizUserPropertiesController() override;

    static std::string PublishUserPropertiesUrl() { return TopicUrl(USER_PROPERTIES_TOPIC); }

    void SetUserProperty(const Analytics::UserProperties& properties);
    void TriggerFlusher();
    rt::Task<ExpBackOff::AsyncResult> FlushUserProperties(const std::string& loopId, int attemptIndex);
    // The publish body of the current properties. It is built again only when the record it comes
    // from (the lists with the device's and the application's fields) differs from the last one:
    // offline the flusher retries every 5 s with the same record.
    std::string GenerateUserPropMessage();
    void Dispose();

    bool IsDirty() const { return _isDirty; }
    const AnalyticsParameters& UserProps() const { return _userProps; }
    const AnalyticsParameters& UserPropsAttributes() const { return _userPropsAttributes; }

private:
    void PatchUserProperties();
    void PatchUserPropertiesCasing();
    void Save();

    DataCacheLocalNS::DataCacheLocal* _dataCache;
    AnalyticsParameters _userProps;
    AnalyticsParameters _userPropsAttributes;
    bool _isDirty = true;
    AnalyticsParameters _messageParameters;  // the record the last body was built from
    AnalyticsParameters _messageAttributes;
    std::optional<std::string> _message;
    std::unique_ptr<ExpBackOff::ExponentialBackOffAsync> _userPropsFlusher;
    std::unique_ptr<DataCacheLocalNS::ApplicationEventsHook> _focusHook;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Quorim::Zurorororiz
