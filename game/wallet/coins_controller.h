#pragma once
// CoinsController: the player's coin balance, kept in the local store under "SaveCurrentCoins"
// and written at every change; the coin counters of the scenes register with it and show it.
// The first wallet created is the instance; a second one does nothing.
//
// The balance saturates at the limits of int instead of wrapping. Without a local store (none
// registered yet) the balance is kept in memory and the store is looked up again on the next
// change. Main thread only.
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"

namespace Quorim {

namespace DataCacheLocalNS {
class DataCacheLocal;
}
class CurrencyCounterBehaviour;

class CoinsController : public engine::Behaviour {
public:
    static constexpr const char* SAVE_CURRENT_COINS_KEY = "SaveCurrentCoins";
    static constexpr int DEBUG_COINS = 99999;

    static CoinsController* Instance() { return instance_.Get(); }

    // Reads the balance from the store (fetched once, without waiting for its start).
    void Init();
    int GetCurrentCoins() const { return _currentCoins; }
    // Signed: a negative amount lowers the balance without any check.
    void AddCoins(int coinToAdd);
    // Spends the price when the balance covers it; false, spending nothing, otherwise. The
    // location names what is bought ("daily try", "skip daily", the shop's coin unlock).
    bool BuyCoins(int price, const std::string& location);
    bool IsEnoughToBuyDailyTry() const { return _currentCoins >= _dailyTryPrice; }
    void BuyDailyTry() { BuyCoins(_dailyTryPrice, "daily try"); }
    int GetDailyPrice() const { return _dailyTryPrice; }
    void DebugAddLotOfCoins() { AddCoins(DEBUG_COINS); }

    // Registers a counter once and shows the balance on it.
    void AddCounter(CurrencyCounterBehaviour* counter);
    void RemoveCounter(CurrencyCounterBehaviour* counter);
    size_t CounterCount() const { return _counterBehaviours.size(); }

    void Awake() override;

    int _dailyTryPrice = 500;

private:
    DataCacheLocalNS::DataCacheLocal* Store();
    void SetBalance(long long balance);

    static inline engine::Ref<CoinsController> instance_;
    int _currentCoins = 0;
    std::vector<engine::Ref<CurrencyCounterBehaviour>> _counterBehaviours;
    DataCacheLocalNS::DataCacheLocal* _dataCacheLocal = nullptr;
};

}  // namespace Quorim
