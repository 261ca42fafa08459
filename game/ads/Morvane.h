#pragma once
// The native half of the advertising bridge: each operation calls one static method of the
// Java class "com/sdk/morvane/MorvaneVantrel". A method the Java side does not have makes its
// call do nothing (and the queries answer false or 0).
#include "ads/MorvaneRewardListener.h"

class Morvane {
public:
    // Where the rectangle banner goes; passed to Java as an int. The game only uses 1.
    enum rectangleBannerPostion { RECTANGLE_BANNER_TOP = 0, RECTANGLE_BANNER_CENTER = 1, RECTANGLE_BANNER_BOTTOM = 2 };

    static bool isIconADLoaded();            // the Java text is exactly "YES"
    static int getBannerHeight();            // top banner height in screen pixels; 0 when unreadable
    static void ShowOverlayAD();
    static void showMoreApps();
    static void showBannerAdsTop();
    static void hideBannerAds();
    static void showInterstitialAds();
    static void showRectangleBanner(rectangleBannerPostion p);
    static void showRectangleBanner(int p) { showRectangleBanner(static_cast<rectangleBannerPostion>(p)); }
    static void hideRectangleBanner();
    // Icon ad over a design box centred on (x, y): Java gets its screen pixels (left, top from
    // the top of the window, width, height).
    static void showIconAd(float x, float y, float w, float h);
    static void hideIconAd();                // the empty box at the design origin

    static void setMorvaneRewardListener(MorvaneRewardListener* l);
    static void removeMorvaneRewardListener();
};

// The native methods of the Java class "com/sdk/morvane/MorvaneRewardedAdmob". Each is entered
// by the Java side with its JNI environment and class, on whatever thread it likes, and
// forwards to the registered listener, if any.
extern "C" {
__attribute__((visibility("default"))) void Java_com_sdk_morvane_MorvaneRewardedAdmob_MorvaneOnRewardADLoaded(void* env, void* clazz);
__attribute__((visibility("default"))) void Java_com_sdk_morvane_MorvaneRewardedAdmob_MorvaneOnRewardAdFailedToLoad(void* env, void* clazz);
__attribute__((visibility("default"))) void Java_com_sdk_morvane_MorvaneRewardedAdmob_MorvaneOnUserEarnedReward(void* env, void* clazz);
}
