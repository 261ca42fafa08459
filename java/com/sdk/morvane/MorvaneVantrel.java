package com.sdk.morvane;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * Desktop stand-in for the advertising bridge that the native game calls through JNI. It shows
 * no ads: it records every call ("name" or "name arg arg ...") and answers the two queries as
 * configured. Answers start from the system properties "morvane.isIconLoaded" (default "NO")
 * and "morvane.bannerHeight" (default "0"); setAnswer changes them, also to null.
 */
public final class MorvaneVantrel {
    private static final List<String> CALLS = new ArrayList<>();
    private static final Map<String, String> ANSWERS = new HashMap<>();

    static {
        reset();
    }

    private MorvaneVantrel() {}

    // --- the bridge the game calls ---

    public static String isIconLoaded() {
        record("isIconLoaded");
        return answer("isIconLoaded");
    }

    public static void ShowAlertAD() { record("ShowAlertAD"); }

    public static void moreApps() { record("moreApps"); }

    public static void bannerAdTop() { record("bannerAdTop"); }

    public static String bannerHeight() {
        record("bannerHeight");
        return answer("bannerHeight");
    }

    public static void hideBanner() { record("hideBanner"); }

    public static void interstitialAd() { record("interstitialAd"); }

    public static void showRectangleBanner(int position) { record("showRectangleBanner " + position); }

    public static void rectangleBannerHide() { record("rectangleBannerHide"); }

    /** Left and top edge (top measured down from the top of the window), width, height, in pixels; all zero hides it. */
    public static void showIconAd(int left, int top, int width, int height) {
        record("showIconAd " + left + " " + top + " " + width + " " + height);
    }

    // --- configuration and records, for the host and the tests ---

    /** What "isIconLoaded" or "bannerHeight" answers from now on; null answers a null string. */
    public static synchronized void setAnswer(String method, String text) { ANSWERS.put(method, text); }

    public static synchronized String[] calls() { return CALLS.toArray(new String[0]); }

    public static synchronized void clearCalls() { CALLS.clear(); }

    public static synchronized void reset() {
        CALLS.clear();
        ANSWERS.clear();
        ANSWERS.put("isIconLoaded", System.getProperty("morvane.isIconLoaded", "NO"));
        ANSWERS.put("bannerHeight", System.getProperty("morvane.bannerHeight", "0"));
    }

    private static synchronized void record(String call) { CALLS.add(call); }

    private static synchronized String answer(String method) { return ANSWERS.get(method); }
}
