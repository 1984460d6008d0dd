package com.tavimo.plugin.credits;

import pantrio.harness.CallLog;

/** The user-centre plug-in: host methods the library calls, and its native callbacks. */
public final class TQCreditsActivity {
    private TQCreditsActivity() {}

    public static void sendMSG_getTheLevelsOfApp() {
        CallLog.record("TQCreditsActivity.sendMSG_getTheLevelsOfApp()");
    }

    public static void sendMSG_openUsercenter() {
        CallLog.record("TQCreditsActivity.sendMSG_openUsercenter()");
    }

    public static native void nativeToStarGame();

    public static native void nativeOpenLevel(int level);

    public static native void nativeLevelsAboutApp(String text);
}
