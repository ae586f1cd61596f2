// Haptic feedback: the cool-down of 0.1 s of real time, the type-to-pattern table, and the on/off
// choice (kept in the local store, set by the race's settings toggle through its neighbour).
#include <gtest/gtest.h>

#include <memory>

#include "data/local/data_cache_local.h"
#include "game/neighbours/haptics.h"
#include "game/neighbours/neighbour.h"
#include "platform/engine/haptics.h"
#include "presentation/feedback/haptic_feedback_service.h"
#include "presentation_fixture.h"
#include "support/service_registration.h"
#include "support/temp_data_folder.h"

namespace {

using Quorim::HapticFeedbackService;
using Quorim::HapticFeedbackType;
using engine::HapticPattern;

// The store lives for the whole test while Start() may be called again, so a stored choice can
// outlive the service that wrote it. The engine's haptics state is shared by the process and is
// therefore reset before and after each test.
class HapticsTest : public presentationtest::PresentationTest {
protected:
    HapticsTest() {
        engine::Haptics::Reset();
        store = std::make_shared<Quorim::DataCacheLocalNS::DataCacheLocal>();
        Start();
    }
    ~HapticsTest() override { engine::Haptics::Reset(); }
    // A new run of the registry over the same store.
    void Start() {
        // The order matters: empty the registry, register the store, then the service, which reads
        // its on/off choice from the store when it starts.
        Quorim::ServicesManager::Instance().ResetForTests();
        testsupport::RegisterService(store);
        service = std::make_shared<HapticFeedbackService>();
        testsupport::RegisterService(service);
    }
    std::vector<HapticPattern> Played() {
        std::vector<HapticPattern> out;
        for (auto& p : engine::Haptics::Played()) out.push_back(p.pattern);
        return out;
    }
    // Dividing by 1000.0 keeps the fraction; an integer division would turn 50 ms into 0.
    void AdvanceMs(int ms) { Frame(ms / 1000.0); }  // real time as a frame sees it

    test_support::TempDataFolder folder;
    std::shared_ptr<Quorim::DataCacheLocalNS::DataCacheLocal> store;
    std::shared_ptr<HapticFeedbackService> service;
};

TEST_F(HapticsTest, AtMostOnePatternEveryTenthOfASecond) {
    // The requests fall at 0, 50, 100, 130 and 200 ms. The one at 0 plays, 50 is too early, and
    // 100 is exactly one cool-down later and plays. None at 130 plays nothing, so 200 is measured
    // from 100 and plays too.
    service->Trigger(HapticFeedbackType::ImpactLight);
    AdvanceMs(50);
    service->Trigger(HapticFeedbackType::ImpactLight);  // dropped, not delayed
    AdvanceMs(50);
    service->Trigger(HapticFeedbackType::ImpactLight);
    AdvanceMs(30);
    service->Trigger(HapticFeedbackType::None);  // does not move the cool-down
    AdvanceMs(70);
    service->Trigger(HapticFeedbackType::Failure);
    // The extra wait would bring out a request that had been delayed instead of dropped.
    AdvanceMs(100);
    EXPECT_EQ(Played(), (std::vector<HapticPattern>{HapticPattern::LightImpact, HapticPattern::LightImpact,
                                                    HapticPattern::Failure}));
    auto played = engine::Haptics::Played();
    EXPECT_FALSE(played[0].defaultToRegularVibrate);
    EXPECT_FALSE(played[0].allowRumble);
    EXPECT_EQ(played[0].controllerId, -1);
}

TEST_F(HapticsTest, EachTypePlaysItsPattern) {
    // The last row casts 42, which has no pattern of its own in this table, and expects the
    // fallback RigidImpact, the same as SelectionChange.
    const std::pair<HapticFeedbackType, HapticPattern> table[] = {
        {HapticFeedbackType::SelectionChange, HapticPattern::RigidImpact},
        {HapticFeedbackType::ImpactLight, HapticPattern::LightImpact},
        {HapticFeedbackType::ImpactMedium, HapticPattern::MediumImpact},
        {HapticFeedbackType::ImpactHeavy, HapticPattern::HeavyImpact},
        {HapticFeedbackType::Success, HapticPattern::Success},
        {HapticFeedbackType::Warning, HapticPattern::Warning},
        {HapticFeedbackType::Failure, HapticPattern::Failure},
        {static_cast<HapticFeedbackType>(42), HapticPattern::RigidImpact},
    };
    std::vector<HapticPattern> expected;
    for (auto [type, pattern] : table) {
        service->Trigger(type);
        expected.push_back(pattern);
        // Exactly one cool-down, so that no row is dropped because of the row before it.
        AdvanceMs(100);
    }
    EXPECT_EQ(Played(), expected);
}

TEST_F(HapticsTest, OffThroughTheToggleNothingPlaysAndTheChoiceIsKept) {
    auto* neighbour = Quorim::FindNeighbourService<Quorim::IHapticFeedback>();
    // The lookup by interface must find the very object under test, or the toggle would act on
    // something else.
    ASSERT_EQ(neighbour, service.get());
    neighbour->SetHapticEnabled(false);
    service->Trigger(HapticFeedbackType::ImpactHeavy);
    EXPECT_TRUE(Played().empty());
    // The default passed here is true, so a key that was never written would read as true. Only a
    // stored false passes.
    EXPECT_FALSE(store->GetBool(HapticFeedbackService::ENABLED_DATACACHE_KEY, true));

    Start();  // a later start reads the stored choice
    EXPECT_FALSE(service->IsHapticEnabled);
    service->SetHapticEnabled(true);
    service->Trigger(HapticFeedbackType::ImpactHeavy);  // the switched-off requests moved no cool-down
    EXPECT_EQ(Played(), std::vector<HapticPattern>{HapticPattern::HeavyImpact});

    engine::Haptics::SetSupported(false);
    Start();
    // Waiting past the cool-down leaves the unsupported device as the one reason for silence. The
    // count stays at 1, the pattern played before the restart.
    AdvanceMs(200);
    service->Trigger(HapticFeedbackType::ImpactHeavy);
    EXPECT_EQ(Played().size(), 1u);
}

}  // namespace
