package com.tavimo.nativetools;

/** The host's tools class: answers to the opening video, the exit dialog and analytics. */
public final class AndroidToolsForNative {
    private AndroidToolsForNative() {}

    public static native void nativePlayMovieEnd();

    public static native void nativeCloseApp();

    public static native void nativeCancleCloseApp();

    public static native void nativeUmengAnalytics(String text);
}
