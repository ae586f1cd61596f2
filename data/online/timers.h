#pragma once
// The countdowns of the two date services: in the device's UTC seconds, or in the corrected ones.
#include "data/online/a_timer.h"
#include "data/online/local_date_service.h"
#include "data/online/online_date_service.h"

namespace Quorim {

class LocalTimer : public ATimer<LocalDateService> {
public:
    using ATimer::ATimer;
};

class OnlineTimer : public ATimer<OnlineDateService> {
public:
    using ATimer::ATimer;
};

}  // namespace Quorim
