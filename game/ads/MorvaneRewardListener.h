#pragma once
// Listener of the rewarded-ad events that the Java side reports through the three native
// callbacks of ads/Morvane.h. Every operation does nothing unless overridden.
class MorvaneRewardListener {
public:
    virtual void onRewardAdLoaded() {}
    virtual void onRewardAdFailedToLoad() {}
    virtual void onUserEarnedReward() {}

protected:
    // Not deleted through this interface: the bridge only points at listeners it does not own.
    ~MorvaneRewardListener() = default;
};
