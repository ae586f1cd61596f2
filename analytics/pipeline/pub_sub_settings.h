#pragma once
// Where the own pipeline gets its access token and publishes, and with which identity: settings
// object "PubSub" in "QuorimServices/Analytics". Without the object the defaults below apply (the
// hosted token and publish services, the packaged key file's password), so a deployment changes
// them by settings alone and the development server stands in for both services.
//
// The password is a secret: it is never logged, shown or written anywhere by the program.
// Main thread only.
#include <memory>
#include <string>

#include "platform/engine/scriptable_object.h"

namespace Quorim::Zurorororiz {

class PubSubSettings : public engine::ScriptableObject {
public:
    static constexpr const char* kFolderPath = "QuorimServices/Analytics";
    static constexpr const char* kFileName = "PubSub";

    // The loaded object, else one with the defaults; kept once found.
    static std::shared_ptr<PubSubSettings> Instance();
    // Replaces the kept instance; null makes the next Instance() look again.
    static void SetInstance(std::shared_ptr<PubSubSettings> settings);

    // The service account whose key the packaged key file holds (the token's issuer).
    std::string serviceAccountEmail = "zurorororiz-publisher@quorim-api.iam.gserviceaccount.com";
    std::string scope = "https://www.googleapis.com/auth/pubsub";
    // The OAuth 2.0 token endpoint (its path is "/oauth2/v4/token").
    std::string tokenEndpoint = "https://www.googleapis.com/oauth2/v4/token";
    // The publish API's base: topics are "<base>/v1/projects/<project>/topics/<topic>:publish".
    std::string publishEndpoint = "https://pubsub.googleapis.com";
    std::string keyFilePassword = "notasecret";
};

}  // namespace Quorim::Zurorororiz
