/*
 * Picks one of two animator triggers at each enabling by comparing the wallet's balance with its
 * daily price.
 */
#include "game/wallet/coin_button_quick_fix.h"

#include "game/wallet/coins_controller.h"

namespace Quorim {

int CoinButtonQuickFix::DisabledTrigger() {
    static const int hash = engine::Animator::StringToHash("Disabled");
    return hash;
}

int CoinButtonQuickFix::NormalTrigger() {
    static const int hash = engine::Animator::StringToHash("Normal");
    return hash;
}

void CoinButtonQuickFix::OnEnable() {
    if (!engine::Object::IsAlive(_animator)) _animator = GetComponent<engine::Animator>();
    CoinsController* wallet = CoinsController::Instance();
    if (!_animator || !wallet) return;
    // At the default price of 500, a balance of 499 sets Disabled and 500 sets Normal.
    _animator->SetTrigger(wallet->GetCurrentCoins() < wallet->GetDailyPrice() ? DisabledTrigger() : NormalTrigger());
}

}  // namespace Quorim
