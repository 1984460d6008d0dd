package com.tavimo.english.pantrio;

/** The host's main activity: its answers to the exit dialog. */
public final class Pantrio {
    private Pantrio() {}

    public static native void nativecloseApp();

    public static native void nativecancleCloseApp();
}
