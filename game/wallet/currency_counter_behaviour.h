#pragma once
// A coin counter: shows the wallet's balance in its text. When enabled it registers with the
// wallet, checking every 100 ms (real time) until a wallet exists; when disabled it unregisters.
// Main thread only.
#include "platform/engine/behaviour.h"
#include "platform/engine/ui/text.h"

namespace Quorim {

class CurrencyCounterBehaviour : public engine::Behaviour {
public:
    static constexpr float WALLET_POLL_SECONDS = 0.1f;

    engine::Text* counterText = nullptr;

    // The text = the amount in decimal digits; the layout is refreshed late in the frame.
    void UpdateUI(int money);
    bool rebuildLayoutPending() const { return _rebuildLayout; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    engine::Routine RegisterWhenWalletExists();

    bool _rebuildLayout = false;
    engine::Coroutine registering_;
};

}  // namespace Quorim
