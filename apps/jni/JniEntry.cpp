// The symbols the Java host calls. Each is a thin wrapper: strings are converted exactly (through
// UTF-16) and everything else is the plain C++ function of the game or of the library's driver.
#include <jni.h>

#include "apps/jni/JniApp.h"
#include "engine/jni/JniHost.h"
#include "game/app/NativeEntry.h"

extern "C" {

// Java calls this once while loading the library, before it can call the other functions here. The
// VM pointer kept now is the one makeEngine later hands to JniHost through engine::javaVM(), so it
// has to be stored before the first nativeInit.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    engine::setJavaVM(vm);
    // The returned number is the JNI version the library asks for; Java refuses to load a library
    // whose answer it does not support.
    return JNI_VERSION_1_4;
}

// ---- com.tavimo.nativetools.AndroidToolsForNative

JNIEXPORT void JNICALL Java_com_tavimo_nativetools_AndroidToolsForNative_nativePlayMovieEnd(JNIEnv*, jclass) {
    // The simulator's host line for MovieEnd calls this same game function, so a changed signature
    // has to suit both callers.
    pantrio::nativePlayMovieEnd();
}

JNIEXPORT void JNICALL Java_com_tavimo_nativetools_AndroidToolsForNative_nativeCloseApp(JNIEnv*, jclass) {
    pantrio::nativeCloseApp();
}

// Java finds this function by the spelling of its class and method, so "Cancle" has to stay as
// long as the Java declaration has it. A rename on one side only still compiles and then fails at
// the first call.
JNIEXPORT void JNICALL Java_com_tavimo_nativetools_AndroidToolsForNative_nativeCancleCloseApp(JNIEnv*,
                                                                                              jclass) {
    pantrio::nativeCancleCloseApp();
}

JNIEXPORT void JNICALL Java_com_tavimo_nativetools_AndroidToolsForNative_nativeUmengAnalytics(JNIEnv* env,
                                                                                              jclass,
                                                                                              jstring text) {
    // A jstring is valid only during this call, so the text is turned into a C++ string before the
    // game gets it.
    pantrio::nativeUmengAnalytics(engine::javaStringToUtf8(env, text));
}

// ---- com.tavimo.english.pantrio.Pantrio

JNIEXPORT void JNICALL Java_com_tavimo_english_pantrio_Pantrio_nativecloseApp(JNIEnv*, jclass) {
    // Differs from nativeCloseApp above only in the case of one letter, yet it is another function
    // of the game. The simulator keeps the two apart as CloseApp and CloseApp2.
    pantrio::nativecloseApp();
}

JNIEXPORT void JNICALL Java_com_tavimo_english_pantrio_Pantrio_nativecancleCloseApp(JNIEnv*, jclass) {
    pantrio::nativecancleCloseApp();
}

// ---- com.tavimo.plugin.credits.TQCreditsActivity

JNIEXPORT void JNICALL Java_com_tavimo_plugin_credits_TQCreditsActivity_nativeToStarGame(JNIEnv*, jclass) {
    pantrio::nativeToStarGame();
}

JNIEXPORT void JNICALL Java_com_tavimo_plugin_credits_TQCreditsActivity_nativeOpenLevel(JNIEnv*, jclass,
                                                                                        jint level) {
    // The level number goes on as it came: this wrapper makes no range check.
    pantrio::nativeOpenLevel(static_cast<int>(level));
}

JNIEXPORT void JNICALL Java_com_tavimo_plugin_credits_TQCreditsActivity_nativeLevelsAboutApp(JNIEnv* env,
                                                                                             jclass,
                                                                                             jstring text) {
    pantrio::nativeLevelsAboutApp(engine::javaStringToUtf8(env, text));
}

// ---- com.tavimo.english.pantrio.PantrioRenderer: the host's rendering surface

JNIEXPORT void JNICALL Java_com_tavimo_english_pantrio_PantrioRenderer_nativeConfigure(JNIEnv* env, jclass,
                                                                                       jstring assetsDir,
                                                                                       jstring writableDir,
                                                                                       jstring traceFile) {
    // The settings are read only when an engine is made, so this has to come before the first
    // nativeInit. A call during a run changes nothing until nativeShutdown and a new nativeInit.
    // All three values are replaced together: an empty folder name overwrites the default instead
    // of keeping it.
    pantrio::jniapp::configure(engine::javaStringToUtf8(env, assetsDir),
                               engine::javaStringToUtf8(env, writableDir),
                               engine::javaStringToUtf8(env, traceFile));
}

JNIEXPORT void JNICALL Java_com_tavimo_english_pantrio_PantrioRenderer_nativeConfigureGoodsUrl(JNIEnv* env,
                                                                                               jclass,
                                                                                               jstring url) {
    // Also read only when the engine is made. An empty address leaves "goods-url" out of the
    // engine's settings.
    pantrio::jniapp::configureGoodsUrl(engine::javaStringToUtf8(env, url));
}

JNIEXPORT void JNICALL Java_com_tavimo_english_pantrio_PantrioRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                                  jint height) {
    // May be called again for each new surface: a running engine is kept and only the game's
    // initialisation is repeated. After a turn from 720 x 1280 to 1280 x 720, the second call also
    // gives the view its new frame size; a size with a zero in it is not passed on.
    pantrio::jniapp::init(static_cast<int>(width), static_cast<int>(height));
}

JNIEXPORT void JNICALL Java_com_tavimo_english_pantrio_PantrioRenderer_nativeRender(JNIEnv*, jclass) {
    // Each call advances the game by one fixed frame interval, not by the time measured since the
    // last call. Before nativeInit or after nativeShutdown it does nothing.
    pantrio::jniapp::renderFrame();
}

JNIEXPORT void JNICALL Java_com_tavimo_english_pantrio_PantrioRenderer_nativeTouchesBegin(JNIEnv*, jclass,
                                                                                          jint id, jfloat x,
                                                                                          jfloat y) {
    // The point is converted to design coordinates at once, with the view size of this moment, and
    // then queued. Without an engine the touch is dropped.
    pantrio::jniapp::touchBegan(static_cast<int>(id), x, y);
}

JNIEXPORT void JNICALL Java_com_tavimo_english_pantrio_PantrioRenderer_nativeTouchesMove(JNIEnv*, jclass,
                                                                                         jint id, jfloat x,
                                                                                         jfloat y) {
    pantrio::jniapp::touchMoved(static_cast<int>(id), x, y);
}

JNIEXPORT void JNICALL Java_com_tavimo_english_pantrio_PantrioRenderer_nativeTouchesEnd(JNIEnv*, jclass,
                                                                                        jint id, jfloat x,
                                                                                        jfloat y) {
    pantrio::jniapp::touchEnded(static_cast<int>(id), x, y);
}

JNIEXPORT void JNICALL Java_com_tavimo_english_pantrio_PantrioRenderer_nativeTouchesCancel(JNIEnv*, jclass,
                                                                                           jint id, jfloat x,
                                                                                           jfloat y) {
    // A cancelled touch is queued as its own kind and not as an end, so the two stay distinct for
    // the game.
    pantrio::jniapp::touchCancelled(static_cast<int>(id), x, y);
}

JNIEXPORT void JNICALL Java_com_tavimo_english_pantrio_PantrioRenderer_nativeKeyBack(JNIEnv*, jclass) {
    // The key goes to the same dispatcher as the touches, and is dropped when no engine exists.
    pantrio::jniapp::backKey();
}

JNIEXPORT void JNICALL Java_com_tavimo_english_pantrio_PantrioRenderer_nativeOnPause(JNIEnv*, jclass) {
    // Does nothing while no engine exists, as when the activity pauses before its first surface.
    // The library's state has no lock, so the host has to make this call on its rendering thread
    // too.
    pantrio::jniapp::pause();
}

JNIEXPORT void JNICALL Java_com_tavimo_english_pantrio_PantrioRenderer_nativeOnResume(JNIEnv*, jclass) {
    pantrio::jniapp::resume();
}

JNIEXPORT void JNICALL Java_com_tavimo_english_pantrio_PantrioRenderer_nativeShutdown(JNIEnv*, jclass) {
    // The engine goes first and its trace stream second, because the engine holds a plain pointer
    // to that stream. The settings stay, so a later nativeInit starts with the same folders and a
    // new seed, and empties the trace file again. A second call in a row finds nothing to destroy.
    pantrio::jniapp::shutdown();
}

}  // extern "C"
