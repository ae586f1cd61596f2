#pragma once
// The debug editor's view of start-up: keeps the last completed timeline and writes it as JSON on
// request. Created by the initializer only while the debug editor is available. Main thread only.
#include "platform/engine/behaviour.h"
#include "services/initializer/services_initializer_stats.h"

namespace Quorim {

class ServicesInitializerDebug : public engine::Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;
    // Logs the last timeline as JSON.
    void LogInitTimelineJson();

    const ServicesTimelineInfo& lastTimeline() const { return timeline_; }

private:
    ServicesTimelineInfo timeline_;
    int subscription_ = 0;
};

}  // namespace Quorim
