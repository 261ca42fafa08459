package com.zelvarine;

/**
 * The desktop stand-in for the app's activity: it loads the game library, whose load entry then
 * runs the game's app-init hook. Loading from a Java class ties the library to this class
 * loader, where the JVM looks for the native methods of com.sdk.morvane.MorvaneRewardedAdmob.
 */
public final class DesktopActivity {
    private DesktopActivity() {}

    /** Loads the game library from its full path. */
    public static void loadGameLibrary(String path) { System.load(path); }
}
