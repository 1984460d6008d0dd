package com.tavimo.english.pantrio;

/** The host's rendering surface: drives the library frame by frame. */
public final class PantrioRenderer {
    private PantrioRenderer() {}

    public static native void nativeConfigure(String assetsDir, String writableDir, String traceFile);

    public static native void nativeConfigureGoodsUrl(String url);

    public static native void nativeInit(int width, int height);

    public static native void nativeRender();

    public static native void nativeTouchesBegin(int id, float x, float y);

    public static native void nativeTouchesMove(int id, float x, float y);

    public static native void nativeTouchesEnd(int id, float x, float y);

    public static native void nativeTouchesCancel(int id, float x, float y);

    public static native void nativeKeyBack();

    public static native void nativeOnPause();

    public static native void nativeOnResume();

    public static native void nativeShutdown();
}
