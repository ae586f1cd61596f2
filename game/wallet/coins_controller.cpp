/*
 * Holds the balance in memory and passes each change through SetBalance, which clamps it, stores
 * it and then tells the registered counters. Awake claims the instance and loads the stored
 * balance; counters that register later receive the current value at once.
 */
#include "game/wallet/coins_controller.h"

#include <algorithm>
#include <climits>

#include "data/local/data_cache_local.h"
#include "data/online/cloud/data_cache.h"
#include "game/wallet/currency_counter_behaviour.h"
#include "services/core/services_manager.h"

namespace Quorim {

using DataCacheLocalNS::DataCacheLocal;

void CoinsController::Awake() {
    if (instance_.Get()) return;
    instance_ = this;
    Init();
}

DataCacheLocal* CoinsController::Store() {
    if (!_dataCacheLocal) _dataCacheLocal = ServicesManager::Instance().GetService<DataCacheLocal>(true);
    return _dataCacheLocal;
}

void CoinsController::Init() {
    if (DataCacheLocal* store = Store()) _currentCoins = store->GetInt(SAVE_CURRENT_COINS_KEY, 0);
}

// Widened before the sum: 2147483647 + 1 would overflow as int, but here it reaches SetBalance and
// is clamped back to 2147483647.
void CoinsController::AddCoins(int coinToAdd) { SetBalance(static_cast<long long>(_currentCoins) + coinToAdd); }

bool CoinsController::BuyCoins(int price, const std::string& /*location*/) {
    // A price equal to the balance is accepted and leaves 0.
    if (_currentCoins < price) return false;
    SetBalance(static_cast<long long>(_currentCoins) - price);
    return true;
}

void CoinsController::SetBalance(long long balance) {
    _currentCoins = static_cast<int>(std::clamp<long long>(balance, INT_MIN, INT_MAX));
    // The cloud cache takes the value only when its Local() is set; otherwise it goes to the local
    // store.
    if (DataCache* cloud = ServicesManager::Instance().GetService<DataCache>(true); cloud && cloud->Local())
        cloud->SetInt(SAVE_CURRENT_COINS_KEY, _currentCoins, true);  // cloud-saved
    else if (DataCacheLocal* store = Store())
        store->SetInt(SAVE_CURRENT_COINS_KEY, _currentCoins);
    // A counter may unregister while it is told; work on a copy.
    const auto counters = _counterBehaviours;
    for (const auto& counter : counters)
        if (CurrencyCounterBehaviour* c = counter.Get()) c->UpdateUI(_currentCoins);
}

void CoinsController::AddCounter(CurrencyCounterBehaviour* counter) {
    if (!counter) return;
    const auto same = [counter](const engine::Ref<CurrencyCounterBehaviour>& r) { return r.Get() == counter; };
    // A counter held twice would be told twice at each change.
    if (std::any_of(_counterBehaviours.begin(), _counterBehaviours.end(), same)) return;
    _counterBehaviours.emplace_back(counter);
    counter->UpdateUI(_currentCoins);
}

void CoinsController::RemoveCounter(CurrencyCounterBehaviour* counter) {
    if (!counter) return;
    // Counters already destroyed go too.
    std::erase_if(_counterBehaviours,
                  [counter](const engine::Ref<CurrencyCounterBehaviour>& r) { return !r.Get() || r.Get() == counter; });
}

}  // namespace Quorim
