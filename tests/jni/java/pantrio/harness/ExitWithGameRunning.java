package pantrio.harness;

import com.tavimo.english.pantrio.Pantrio;
import com.tavimo.english.pantrio.PantrioRenderer;
import com.tavimo.nativetools.AndroidToolsForNative;

/**
 * Ends the JVM with System.exit while the game still runs, as Android does after the exit dialog's
 * close or to an app in the background: the host never calls the library's shutdown then, and the
 * process must still exit cleanly.
 *
 * Arguments: assetsDir writableDir traceFile mode, where mode is "closed" (the exit dialog was
 * answered with close) or "background" (the app is paused).
 */
public final class ExitWithGameRunning {
    private ExitWithGameRunning() {}

    public static void main(String[] args) {
        if (args.length != 4) {
            System.out.println("FAIL usage: ExitWithGameRunning assetsDir writableDir traceFile closed|background");
            System.exit(1);
        }
        System.loadLibrary("pantrio");
        PantrioRenderer.nativeConfigure(args[0], args[1], args[2]);
        PantrioRenderer.nativeInit(1280, 768);
        render(3);
        AndroidToolsForNative.nativePlayMovieEnd();
        render(30);
        if (args[3].equals("closed")) {
            PantrioRenderer.nativeKeyBack();
            render(2);
            Pantrio.nativecloseApp();
            render(2);
        } else {
            PantrioRenderer.nativeOnPause();
            render(2);
        }
        CallLog.takeAll();
        System.out.println("EXITING " + args[3]);
        System.out.flush();
        System.exit(0);
    }

    private static void render(int frames) {
        for (int i = 0; i < frames; i++) {
            PantrioRenderer.nativeRender();
        }
    }
}
