#include "game/wallet/currency_counter_behaviour.h"

#include <string>

#include "game/wallet/coins_controller.h"

namespace Quorim {

void CurrencyCounterBehaviour::UpdateUI(int money) {
    if (engine::Object::IsAlive(counterText)) counterText->text = std::to_string(money);
    _rebuildLayout = true;
}

void CurrencyCounterBehaviour::OnEnable() { registering_ = StartCoroutine(RegisterWhenWalletExists()); }

void CurrencyCounterBehaviour::OnDisable() {
    // Disabling alone does not stop a routine: a wait still running must not register later.
    if (registering_) StopCoroutine(registering_);
    registering_ = {};
    if (CoinsController* wallet = CoinsController::Instance()) wallet->RemoveCounter(this);
}

engine::Routine CurrencyCounterBehaviour::RegisterWhenWalletExists() {
    while (!CoinsController::Instance()) co_await engine::WaitForSecondsRealtime{WALLET_POLL_SECONDS};
    CoinsController::Instance()->AddCounter(this);
}

void CurrencyCounterBehaviour::LateUpdate() {
    // Layout is recomputed from the rectangle when the UI is drawn; the flag marks it as due.
    _rebuildLayout = false;
}

}  // namespace Quorim
