#include "data/data_types.h"

#include "data/local/cache_wrappers.h"
#include "data/local/data_cache_local.h"
#include "data/local/duration.h"
#include "platform/runtime/type_registry.h"
#include "services/services_types.h"

namespace Quorim {

void RegisterDataTypes() {
    using namespace DataCacheLocalNS;
    RegisterServicesTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Data");

    RT_CLASS(m, DataCacheLocal, "Quorim.DataCacheLocalNS.DataCacheLocal") RT_IMPLEMENTS(IService) RT_END();
    RT_ENUM(m, TIME_UNIT, "Quorim.DataCacheLocalNS.TIME_UNIT")
        RT_ENUM_VALUE(Milliseconds) RT_ENUM_VALUE(Seconds) RT_ENUM_VALUE(Minutes) RT_ENUM_VALUE(Hours)
        RT_ENUM_VALUE(Days) RT_ENUM_VALUE(Months)
    RT_END();
    RT_STRUCT(m, Duration, "Quorim.DataCacheLocalNS.Duration") RT_FIELD(value) RT_FIELD(unitAsLong) RT_END();
    RT_GENERIC_DEFINITION(m, CacheDefinition, "Quorim.DataCacheLocalNS.DataCacheLocal+Cache`1") RT_END();
    RT_GENERIC_DEFINITION(m, DictionaryCacheDefinition, "Quorim.DataCacheLocalNS.DataCacheLocal+DictionaryCache`2")
    RT_END();
    RT_GENERIC_DEFINITION(m, TempCacheDefinition, "Quorim.DataCacheLocalNS.DataCacheLocal+TempCache`1") RT_END();
}

}  // namespace Quorim
