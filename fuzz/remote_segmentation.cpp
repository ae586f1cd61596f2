// The segmentation file is served from outside: any text must read as a file or be refused with an
// error, and what reads must pick a baseline (or none) for a few players, never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "inventory/inventory_types.h"
#include "platform/engine/object.h"
#include "platform/runtime/type_registry.h"
#include "remote/segmentation.h"

namespace {

bool Registered() {
    rt::RegisterRuntimeTypes();
    engine::RegisterEngineTypes();
    Quorim::RegisterInventoryTypes();  // with the remote settings' own
    return true;
}

Quorim::Segment Player(const char* country, const char* version, bool isNew) {
    Quorim::Segment s;
    s.environment = "prod";
    s.platform = "android";
    s.appVersion = version;
    s.countryCode = country;
    s._isNewUser = isNew;
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = Registered();
    (void)registered;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Quorim::SegmentationFile file;
    try {
        file = Quorim::SegmentationFile::Parse(text);
    } catch (const std::exception&) {
        return 0;
    }
    for (const Quorim::Segment& player : {Player("US", "1.14.0", true), Player("WW", "0.9", false)}) {
        std::vector<std::string> issues;
        try {
            (void)file.PickBaseline(player, issues);
            for (const Quorim::AbTest& test : file.abTests) {
                const Quorim::AbTest* found = nullptr;
                const Quorim::AbGroup* group = nullptr;
                for (const Quorim::AbGroup& g : test.groups)
                    (void)file.TryGetAbGroup(test.abTestId, g.groupId, player, false, &found, &group);
                (void)test.LaunchDateMs();
            }
        } catch (const std::exception&) {
            // A version text the rules cannot compare is an error the caller reports.
        }
    }
    for (const Quorim::Baseline& baseline : file.baselines) {
        const Quorim::Baseline* found = nullptr;
        (void)file.TryGetBaseline(baseline.baselineId, &found);
    }
    return 0;
}
