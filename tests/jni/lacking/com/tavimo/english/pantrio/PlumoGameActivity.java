package com.tavimo.english.pantrio;

import pantrio.harness.CallLog;

/** An older host: the same activity without the video player's method (sendMSG_PlayVideo). */
public final class PlumoGameActivity {
    public static volatile boolean networkOk = false;

    private PlumoGameActivity() {}

    public static void sendMSG_PlayVedio() {
        CallLog.record("PlumoGameActivity.sendMSG_PlayVedio()");
    }

    public static void sendMSG_ColoseAPPDialog() {
        CallLog.record("PlumoGameActivity.sendMSG_ColoseAPPDialog()");
    }

    public static void sendMSG_MoreAPPClick() {
        CallLog.record("PlumoGameActivity.sendMSG_MoreAPPClick()");
    }

    public static boolean isNetWorkOk() {
        CallLog.record("PlumoGameActivity.isNetWorkOk()");
        return networkOk;
    }

    public static void sendMSG_UmengAnalytics(String name, int type) {
        CallLog.record("PlumoGameActivity.sendMSG_UmengAnalytics(" + name + "," + type + ")");
    }
}
