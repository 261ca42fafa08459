package com.sdk.morvane;

/**
 * The rewarded-ad side of the bridge. The three native methods live in the game library, which
 * must be loaded (System.load / System.loadLibrary) before an event is reported.
 */
public final class MorvaneRewardedAdmob {
    private MorvaneRewardedAdmob() {}

    public static native void MorvaneOnRewardADLoaded();

    public static native void MorvaneOnRewardAdFailedToLoad();

    public static native void MorvaneOnUserEarnedReward();

    // The desktop has no ad service: these report its events as one would.

    public static void reportLoaded() { MorvaneOnRewardADLoaded(); }

    public static void reportFailedToLoad() { MorvaneOnRewardAdFailedToLoad(); }

    public static void reportEarnedReward() { MorvaneOnUserEarnedReward(); }

    /** The three events in turn from a thread of the ad service's own, as real ad services do. */
    public static void reportAllOnWorkerThread() throws InterruptedException {
        Thread worker = new Thread(() -> {
            reportLoaded();
            reportFailedToLoad();
            reportEarnedReward();
        }, "rewarded-ad");
        worker.start();
        worker.join();
    }
}
