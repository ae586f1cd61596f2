// Any bytes as the answer to a publish request: the reader counts the message ids of whole JSON and
// gives 0 for anything else, never crashing, and never counts more ids than the text can hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "analytics/pipeline/pub_sub_client.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view answer(reinterpret_cast<const char*>(data), size);
    const std::size_t acknowledged = Quorim::Zurorororiz::PubSubClient::AcknowledgedCount(answer);
    // Each id takes at least one character and a separator.
    if (acknowledged > size / 2) std::abort();
    return 0;
}
