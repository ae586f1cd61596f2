/*
 * Buffers send closures until an SDK's start is decided, and supplies the cap for that buffer from
 * the settings. HeldRecords leaves Waiting once, through Open or Close, whichever comes first;
 * later calls to either do nothing. Deliver then follows the state reached.
 */
#include "analytics/bridges/held_records.h"

#include <algorithm>

#include "services/config/kept_settings.h"
#include "services/logging/drav_log.h"

namespace Quorim::Analytics {

std::shared_ptr<SdkBridgesConfig> SdkBridgesConfig::Instance() { return KeptSettings<SdkBridgesConfig>::Get(); }

void SdkBridgesConfig::SetInstance(std::shared_ptr<SdkBridgesConfig> config) {
    KeptSettings<SdkBridgesConfig>::Set(std::move(config));
}

std::size_t SdkBridgesConfig::MaxHeldRecords() {
    auto config = Instance();
    const int cap = config ? config->maxHeldRecords : DEFAULT_MAX_HELD_RECORDS;
    // Clamped before the cast: a setting of 0 or -5 gives 1, while a negative number cast directly
    // would become a huge cap.
    return static_cast<std::size_t>(std::max(cap, 1));
}

void HeldRecords::Deliver(Send send) {
    if (!send) return;
    switch (state_) {
        case State::Open: send(); return;
        case State::Closed:
            if (onDropped_) onDropped_();
            return;
        case State::Waiting: break;
    }
    // With a cap of 3 and A, B, C held, D pushes out A and leaves B, C, D.
    if (held_.size() >= cap_) {
        held_.pop_front();
        Logging::DravLog::Error("[" + owner_ + "] " + std::to_string(cap_) +
                                " records are already held while the SDK starts: the oldest one is dropped.");
    }
    held_.push_back(std::move(send));
}

void HeldRecords::Open() {
    if (state_ != State::Waiting) return;
    state_ = State::Open;
    // A send may deliver more; those go straight through now that the state is open.
    while (!held_.empty()) {
        // Taken out of the queue before it runs, so a send that calls back into this object does
        // not meet itself there.
        Send next = std::move(held_.front());
        held_.pop_front();
        next();
    }
}

void HeldRecords::Close(std::function<void()> onDropped) {
    if (state_ != State::Waiting) return;
    state_ = State::Closed;
    onDropped_ = std::move(onDropped);
    // Counted and cleared first, so HeldCount is already 0 when onDropped_ runs, once per dropped
    // record.
    const std::size_t dropped = held_.size();
    held_.clear();
    for (std::size_t i = 0; i < dropped; ++i)
        if (onDropped_) onDropped_();
}

}  // namespace Quorim::Analytics
