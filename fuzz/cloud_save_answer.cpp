// The cloud save's readers of what the backend answers (the fetch, the upload and the deletion
// answers, and a snapshot text, which has the fetch's form): any input gives a record or the
// client's read error, never a crash. Every item text that is read is sorted into the kind the
// merge would store it as, and that kind must hold its value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "backend/api_v2/drav_api_v2_client.h"
#include "data/online/cloud/data_cache_api_client.h"
#include "data/online/cloud/data_cache_controller.h"
#include "data/online/online_data_types.h"
#include "platform/runtime/number_format.h"

namespace {

void CheckKind(const std::string& text) {
    const Quorim::ParsedValue parsed = Quorim::ParseStoredText(text);
    switch (parsed.kind) {
        case Quorim::ParsedValue::Int:
            if (parsed.longValue != parsed.intValue) std::abort();
            break;
        case Quorim::ParsedValue::Long:
            if (parsed.longValue >= std::numeric_limits<int>::min() && parsed.longValue <= std::numeric_limits<int>::max())
                std::abort();
            break;
        case Quorim::ParsedValue::Float:
            if (!std::isfinite(parsed.floatValue)) std::abort();
            break;
        default: break;
    }
}

template <class T> bool Reads(const std::string& text, T& out) {
    try {
        out = Quorim::DravApiV2Client::Read<T>(text);
        return true;
    } catch (const Quorim::DravApiV2Error&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (Quorim::RegisterOnlineDataTypes(), true);
    (void)registered;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const Quorim::GetPlayerDataResponse fetched = Quorim::DataCacheAPIClient::ReadPlayerData(text);
        if (!fetched.hasItems && !fetched.items.empty()) std::abort();
        for (const Quorim::StoredDataItem& item : fetched.items) CheckKind(item.data);
    } catch (const Quorim::DravApiV2Error&) {
    }
    Quorim::UpsertPlayerDataResponse upserted;
    Reads(text, upserted);
    Quorim::DeletePlayerDataResponse deleted;
    Reads(text, deleted);
    CheckKind(text);
    return 0;
}
