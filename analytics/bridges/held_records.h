#pragma once
// What a bridge does with the records that reach it while its SDK is still starting: it keeps
// them, in arrival order, until the SDK is ready and then hands each over exactly once. Nothing
// expires; only the count is capped (the setting "maxHeldRecords" of "SdkBridges"), and the oldest
// record goes, with an error line, when one more arrives at the cap.
//
// Main thread only.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/scriptable_object.h"

namespace Quorim::Analytics {

// Settings object "SdkBridges" in "QuorimServices/Analytics".
class SdkBridgesConfig : public engine::ScriptableObject {
public:
    static constexpr const char* kFolderPath = "QuorimServices/Analytics";
    static constexpr const char* kFileName = "SdkBridges";
    static constexpr int DEFAULT_MAX_HELD_RECORDS = 5000;

    // Loaded once and kept; null while none is found.
    static std::shared_ptr<SdkBridgesConfig> Instance();
    static void SetInstance(std::shared_ptr<SdkBridgesConfig> config);
    // The cap of the settings, the default without them; at least 1.
    static std::size_t MaxHeldRecords();

    int maxHeldRecords = DEFAULT_MAX_HELD_RECORDS;
};

class HeldRecords {
public:
    using Send = std::function<void()>;

    HeldRecords(std::string owner, std::size_t cap) : owner_(std::move(owner)), cap_(cap ? cap : 1) {}

    // Sends at once when open; otherwise keeps the record.
    void Deliver(Send send);
    // The SDK is ready: the kept records go, oldest first, and later ones go at once.
    void Open();
    // The SDK will not be ready in this run: the kept records and every later one get `onDropped`.
    void Close(std::function<void()> onDropped);
    bool IsOpen() const { return state_ == State::Open; }
    std::size_t HeldCount() const { return held_.size(); }

private:
    enum class State { Waiting, Open, Closed };
    std::string owner_;
    std::size_t cap_;
    State state_ = State::Waiting;
    std::deque<Send> held_;
    std::function<void()> onDropped_;
};

}  // namespace Quorim::Analytics
