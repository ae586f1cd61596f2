#include "analytics/pipeline/pipeline_types.h"

#include "analytics/pipeline/analytics_event.h"
#include "analytics/pipeline/pub_sub_client.h"
#include "analytics/pipeline/pub_sub_settings.h"
#include "analytics/pipeline/token_meta_data.h"
#include "analytics/pipeline/zurorororiz_config.h"
#include "analytics/pipeline/zurorororiz_provider.h"
#include "platform/runtime/type_registry.h"
#include "services/core/service_contracts.h"

namespace Quorim {

void RegisterPipelineTypes() {
    using namespace Zurorororiz;
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Zurorororiz");
    RT_RECORD(m, AccessTokenResponse, "Quorim.Zurorororiz.AccessTokenResponse") RT_FIELD(access_token) RT_END();
    RT_RECORD(m, AnalyticsEvent, "Quorim.Zurorororiz.AnalyticsEvent")
        .Field<&AnalyticsEvent::_parameters>("_parameters") .Field<&AnalyticsEvent::_attributes>("_attributes")
    RT_END();
    RT_ENUM(m, PUB_SUB_RESPONSE, "Quorim.Zurorororiz.PUB_SUB_RESPONSE")
        RT_ENUM_VALUE(SUCCESS) RT_ENUM_VALUE(LOCAL_RETRYABLE_FAILURE) RT_ENUM_VALUE(GLOBAL_RETRYABLE_FAILURE)
        RT_ENUM_VALUE(LOCAL_FATAL_FAILURE)
    RT_END();
    RT_CLASS(m, ZurorororizConfig, "Quorim.Zurorororiz.ZurorororizConfig")
        RT_BASE(engine::ScriptableObject) RT_SERIALIZABLE()
        RT_FIELD(batchingIntervalInSec) RT_FIELD(maxBatchesToKeep) RT_FIELD(batchesToDeleteAtLimit)
        RT_FIELD(maxRefusedBatchAttempts)
    RT_END();
    RT_CLASS(m, PubSubSettings, "Quorim.Zurorororiz.PubSubSettings")
        RT_BASE(engine::ScriptableObject) RT_SERIALIZABLE()
        RT_FIELD(serviceAccountEmail) RT_FIELD(scope) RT_FIELD(tokenEndpoint) RT_FIELD(publishEndpoint)
        RT_FIELD(keyFilePassword)
    RT_END();
    RT_CLASS(m, ZurorororizProvider, "Quorim.Zurorororiz.ZurorororizProvider")
        RT_IMPLEMENTS(IServiceWithDependencies) RT_IMPLEMENTS(IInitSensitiveService)
    RT_END();
}

}  // namespace Quorim
