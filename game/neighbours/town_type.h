#pragma once
// The town a shop item or a daily race belongs to; Rewarded marks items won through the
// free-skin popup.
namespace Quorim {

enum class TownType : int {
    Rewarded = 0,
    Default = 1,
    NewYork = 2,
    Paris = 3,
    Tokyo = 4,
    Rio = 5,
    Shanghai = 6,
    Coins = 7,
    Premium = 8,
};

}  // namespace Quorim
