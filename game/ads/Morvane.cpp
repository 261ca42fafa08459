/*
 * Turns the game's advertising calls into static Java calls and passes reward events back to a
 * listener. Outgoing calls go through small helpers that look a method up by name and signature,
 * call it and release the class reference. Answers come back as text and are parsed here. Reward
 * events enter through the extern "C" functions at the end, which read the same listener pointer
 * that the set and remove methods write.
 */
#include "ads/Morvane.h"

#include <sstream>
#include <string>

#include "app/globals.h"
#include "eng/director.h"
#include "eng/jni.h"

namespace {

constexpr const char* kBridgeClass = "com/sdk/morvane/MorvaneVantrel";

// The lookup is repeated on each call and nothing is cached; the class reference is released only
// after the call that uses it.
void callVoid(const char* method) {
    eng::jni::StaticMethod m;
    if (!eng::jni::findStaticMethod(m, kBridgeClass, method, "()V")) return;
    eng::jni::callVoid(m);
    eng::jni::deleteClassRef(m);
}

// The signature has to agree with args: "(IIII)V" goes with four ints.
void callVoid(const char* method, const char* signature, std::initializer_list<int> args) {
    eng::jni::StaticMethod m;
    if (!eng::jni::findStaticMethod(m, kBridgeClass, method, signature)) return;
    eng::jni::callVoid(m, args);
    eng::jni::deleteClassRef(m);
}

// False when the Java side has no such method; text is then left empty.
bool callString(const char* method, std::string& text) {
    eng::jni::StaticMethod m;
    if (!eng::jni::findStaticMethod(m, kBridgeClass, method, "()Ljava/lang/String;")) return false;
    text = eng::jni::callString(m);
    eng::jni::deleteClassRef(m);
    return true;
}

}  // namespace

bool Morvane::isIconADLoaded() {
    std::string text;
    if (!callString("isIconLoaded", text)) return false;
    return text == "YES";
}

int Morvane::getBannerHeight() {
    std::string text;
    if (!callString("bannerHeight", text)) return 0;
    // Takes the leading integer and ignores what follows, so "120px" gives 120 and "12.5" gives
    // 12.
    std::istringstream in(text);
    int height = 0;
    if (!(in >> height)) return 0;   // no digits, or a number too large for an int
    return height;
}

void Morvane::ShowOverlayAD() { callVoid("ShowAlertAD"); }
void Morvane::showMoreApps() { callVoid("moreApps"); }
void Morvane::showBannerAdsTop() { callVoid("bannerAdTop"); }
void Morvane::hideBannerAds() { callVoid("hideBanner"); }
void Morvane::showInterstitialAds() { callVoid("interstitialAd"); }

void Morvane::showRectangleBanner(rectangleBannerPostion p) {
    callVoid("showRectangleBanner", "(I)V", {static_cast<int>(p)});
}

void Morvane::hideRectangleBanner() { callVoid("rectangleBannerHide"); }

void Morvane::showIconAd(float x, float y, float w, float h) {
    eng::PixelRect r = eng::screenRectOf({x, y}, {w, h});
    callVoid("showIconAd", "(IIII)V", {r.left, r.top, r.width, r.height});
}

// Java sees another showIconAd call here, not a separate hide method.
void Morvane::hideIconAd() { showIconAd(0, 0, 0, 0); }

// One listener at a time: a second call replaces the first. Nothing here deletes it.
void Morvane::setMorvaneRewardListener(MorvaneRewardListener* l) { morvaneRewardListener = l; }
void Morvane::removeMorvaneRewardListener() { morvaneRewardListener = nullptr; }

// The pointer is read once: the Java side may call from its own thread.
extern "C" void Java_com_sdk_morvane_MorvaneRewardedAdmob_MorvaneOnRewardADLoaded(void*, void*) {
    if (MorvaneRewardListener* l = morvaneRewardListener) l->onRewardAdLoaded();
}

// The listener's method runs directly on the calling thread, with no hand-over to another.
extern "C" void Java_com_sdk_morvane_MorvaneRewardedAdmob_MorvaneOnRewardAdFailedToLoad(void*, void*) {
    if (MorvaneRewardListener* l = morvaneRewardListener) l->onRewardAdFailedToLoad();
}

extern "C" void Java_com_sdk_morvane_MorvaneRewardedAdmob_MorvaneOnUserEarnedReward(void*, void*) {
    if (MorvaneRewardListener* l = morvaneRewardListener) l->onUserEarnedReward();
}
