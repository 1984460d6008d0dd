package pantrio.harness;

import com.tavimo.english.pantrio.Pantrio;
import com.tavimo.english.pantrio.PantrioRenderer;
import com.tavimo.nativetools.AndroidToolsForNative;
import com.tavimo.plugin.credits.TQCreditsActivity;
import com.sun.net.httpserver.HttpServer;
import com.tavimo.english.pantrio.PlumoGameActivity;
import java.io.IOException;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.Arrays;
import java.util.Base64;
import java.util.concurrent.CopyOnWriteArrayList;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;

/**
 * Plays the Android host against libpantrio.so in a real JVM: boots the game, answers the opening
 * video, touches the main menu, presses back, sends every native callback, and checks what the
 * library asked of the host classes (and, through its trace file, what it logged).
 *
 * Arguments: assetsDir writableDir traceDir mode, where mode is "full" (the host has every method)
 * or "lacking" (the host's activity has no sendMSG_PlayVideo).
 */
public final class HostHarness {
    private static final int WIDTH = 1280;
    private static final int HEIGHT = 768;
    private static final String MISSING_METHOD_LOG = "\"ev\":\"log\",\"text\":\"jni:此方法不存在\"";

    private static String assetsDir;
    private static String writableDir;
    private static Path traceFile;

    private HostHarness() {}

    public static void main(String[] args) throws IOException {
        if (args.length != 4) {
            fail("usage: HostHarness assetsDir writableDir traceDir full|lacking");
        }
        assetsDir = args[0];
        writableDir = args[1];
        final boolean lacking = args[3].equals("lacking");
        System.loadLibrary("pantrio");
        everyEntryWithoutAGame("before the first start");

        traceFile = Path.of(args[2], "harness-" + args[3] + "-1.jsonl");
        firstRun(lacking);
        PantrioRenderer.nativeShutdown();
        final String firstSeed = runSeed("the first run");

        // A second game run in the same process starts like a fresh one, with random choices of its own.
        traceFile = Path.of(args[2], "harness-" + args[3] + "-2.jsonl");
        boot();
        PantrioRenderer.nativeShutdown();
        expectCalls("the kept menu goes with the run", "PlumoGameActivity.sendMSG_UmengAnalytics(TQMainLayer,2)");
        if (runSeed("the second run").equals(firstSeed)) {
            fail("two runs drew their random choices from the same seed " + firstSeed);
        }
        everyEntryWithoutAGame("after the shutdown");

        traceFile = Path.of(args[2], "harness-" + args[3] + "-net.jsonl");
        onLine();
        PantrioRenderer.nativeShutdown();
        expectCalls("the on-line run ends", "PlumoGameActivity.sendMSG_UmengAnalytics(TQMainLayer,2)");

        traceFile = Path.of(args[2], "harness-" + args[3] + "-odd.jsonl");
        oddButLegalOrders();
        PantrioRenderer.nativeShutdown();
        System.out.println("PASS " + args[3]);
    }

    private static void boot() {
        PantrioRenderer.nativeConfigure(assetsDir, writableDir, traceFile.toString());
        PantrioRenderer.nativeInit(WIDTH, HEIGHT);
        expectCalls("boot",
                "TQCreditsActivity.sendMSG_getTheLevelsOfApp()",
                "PlumoGameActivity.sendMSG_UmengAnalytics(TQMainLayer,1)",
                "PlumoGameActivity.isNetWorkOk()",
                "PlumoGameActivity.sendMSG_PlayVedio()");
    }

    private static void firstRun(boolean lacking) throws IOException {
        boot();
        render(30);
        expectCalls("waiting for the video");
        expectTraceCount("no scene before the movie end", "\"ev\":\"scene\"", 0);

        AndroidToolsForNative.nativePlayMovieEnd();
        render(2);
        expectTraceCount("the menu runs", "\"ev\":\"scene\",\"op\":\"run\",\"layer\":\"TQMainLayer\"", 1);
        AndroidToolsForNative.nativePlayMovieEnd();
        render(2);
        expectTraceCount("a second movie end is ignored", "\"ev\":\"scene\"", 1);

        PantrioRenderer.nativeInit(WIDTH, HEIGHT);
        render(2);
        expectCalls("a lost context builds nothing new");
        expectTraceCount("a lost context keeps the scene", "\"ev\":\"scene\"", 1);

        tap(1115, 255);  // the video button
        if (lacking) {
            expectCalls("video button on a host without the video player");
            expectTraceCount("the failed lookup is logged", MISSING_METHOD_LOG, 1);
        } else {
            expectCalls("video button", "PlumoGameActivity.sendMSG_PlayVideo()");
            expectTraceCount("no failed lookup", MISSING_METHOD_LOG, 0);
        }

        PantrioRenderer.nativeKeyBack();
        render(2);
        expectCalls("back key", "PlumoGameActivity.sendMSG_ColoseAPPDialog()");
        AndroidToolsForNative.nativeCancleCloseApp();
        Pantrio.nativecancleCloseApp();
        render(2);

        tap(1220, 700);  // the parents' button
        expectCalls("parents' button",
                "PlumoGameActivity.sendMSG_UmengAnalytics(main_ClickParentsBtn,0)",
                "TQCreditsActivity.sendMSG_openUsercenter()");

        PantrioRenderer.nativeOnPause();
        render(3);
        PantrioRenderer.nativeOnResume();
        render(3);
        expectTraceOrder("background then foreground",
                "\"ev\":\"music\",\"op\":\"pause\"", "\"ev\":\"effects-stop\"", "\"ev\":\"music\",\"op\":\"resume\"");

        AndroidToolsForNative.nativeUmengAnalytics("名字 😀 ignored");
        render(1);
        expectCalls("analytics callback is ignored");

        TQCreditsActivity.nativeToStarGame();
        render(130);  // the next once-a-second check, then the 1.0 s fade
        expectCalls("quiz request",
                "PlumoGameActivity.sendMSG_UmengAnalytics(unit_ClickTest,0)",
                "PlumoGameActivity.sendMSG_UmengAnalytics(Fruits_Test,1)",
                "PlumoGameActivity.sendMSG_UmengAnalytics(TQMainLayer,2)");

        PantrioRenderer.nativeKeyBack();  // the quiz of mode 1 leads back to the menu
        render(40);
        expectCalls("back to the menu", "PlumoGameActivity.sendMSG_UmengAnalytics(TQMainLayer,1)",
                "PlumoGameActivity.sendMSG_UmengAnalytics(Fruits_Test,2)");

        TQCreditsActivity.nativeOpenLevel(42);
        TQCreditsActivity.nativeLevelsAboutApp("{\"data\":{},\"childId\":7}");
        render(1);
        expectCalls("user-centre callbacks");
        expectTraceCount("open-level is logged", "\"text\":\"jniCallBack_openTheLevel 42\"", 1);

        tap(690, 350);  // the big button
        render(100);
        expectCalls("big button",
                "PlumoGameActivity.sendMSG_UmengAnalytics(main_ClickMainBtn,0)",
                "PlumoGameActivity.sendMSG_UmengAnalytics(TQStartLionLayer,1)",
                "PlumoGameActivity.sendMSG_UmengAnalytics(TQMainLayer,2)");

        AndroidToolsForNative.nativeCloseApp();
        render(3);
        Pantrio.nativecloseApp();
        PantrioRenderer.nativeTouchesBegin(0, 640, 384);
        render(3);
        // The running scene is released with the game, and its page view ends with it.
        expectCalls("after the close only the last page view ends",
                "PlumoGameActivity.sendMSG_UmengAnalytics(TQStartLionLayer,2)");
    }

    // A whole icon picture (4 x 4 pixels) that the goods list names.
    private static final String ICON_PNG =
            "iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAYAAACp8Z5+AAAAEklEQVR4nGNwaDjwHxkzkC4AADqHJ/Gxa48KAAAAAElFTkSuQmCC";

    // On line, the game loaded through JNI asks a goods-list service on a loopback port for its
    // list and caches the icon it names, through the library's own network transport.
    private static void onLine() throws IOException {
        final byte[] icon = Base64.getDecoder().decode(ICON_PNG);
        final List<String> asked = new CopyOnWriteArrayList<>();
        final HttpServer server = HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 0);
        final String base = "http://127.0.0.1:" + server.getAddress().getPort();
        final String iconUrl = base + "/icons/1.png";
        server.createContext("/", exchange -> {
            asked.add(exchange.getRequestURI().toString());
            final byte[] body = exchange.getRequestURI().getPath().equals("/goods/goodsinfo")
                    ? ("{\"code\":\"0\",\"obj\":{\"7:新品上线\":[{\"image_path\":\"" + iconUrl + "\"}]}}")
                            .getBytes(StandardCharsets.UTF_8)
                    : icon;
            exchange.sendResponseHeaders(200, body.length);
            try (OutputStream out = exchange.getResponseBody()) {
                out.write(body);
            }
        });
        server.start();
        final Path device = Files.createTempDirectory(Path.of(writableDir), "net-");
        final Path cached = device.resolve("imageCache").resolve(md5(iconUrl) + ".png");
        try {
            PlumoGameActivity.networkOk = true;
            PantrioRenderer.nativeConfigureGoodsUrl(base);
            PantrioRenderer.nativeConfigure(assetsDir, device.toString(), traceFile.toString());
            PantrioRenderer.nativeInit(WIDTH, HEIGHT);
            final long end = System.nanoTime() + 20_000_000_000L;
            while (!Files.exists(cached) && System.nanoTime() < end) {
                render(1);
                try {
                    Thread.sleep(5);
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                    break;
                }
            }
            CallLog.takeAll();
        } finally {
            PlumoGameActivity.networkOk = false;
            PantrioRenderer.nativeConfigureGoodsUrl("");
            server.stop(0);
        }
        if (!asked.equals(List.of("/goods/goodsinfo?platform=2", "/icons/1.png"))) {
            fail("on line: the service was asked " + asked);
        }
        if (!Files.exists(cached) || !Arrays.equals(Files.readAllBytes(cached), icon)) {
            fail("on line: the icon is not cached as " + cached);
        }
        expectTraceCount("on line: the list came", "\"ev\":\"http\",\"op\":\"response\",\"url\":\"" + base
                + "/goods/goodsinfo?platform=2\",\"tag\":\"List\",\"ok\":true", 1);
    }

    private static String md5(String text) {
        try {
            final byte[] digest = MessageDigest.getInstance("MD5").digest(text.getBytes(StandardCharsets.UTF_8));
            final StringBuilder hex = new StringBuilder();
            for (byte b : digest) {
                hex.append(String.format("%02x", b));
            }
            return hex.toString();
        } catch (NoSuchAlgorithmException e) {
            throw new IllegalStateException(e);
        }
    }

    // What a real device may do in odd but legal orders: a frame and a resume before the surface
    // exists, a first surface of zero size, surface changes in a row, pauses and resumes out of
    // pairs, touch ids above 10 and touches that never began. Nothing crashes, and the game still
    // takes a tap where the surface's real size puts it.
    private static void oddButLegalOrders() {
        PantrioRenderer.nativeConfigure(assetsDir, writableDir, traceFile.toString());
        render(2);
        PantrioRenderer.nativeOnResume();
        PantrioRenderer.nativeOnPause();
        PantrioRenderer.nativeInit(0, 0);
        expectCalls("boot on a zero-size surface",
                "TQCreditsActivity.sendMSG_getTheLevelsOfApp()",
                "PlumoGameActivity.sendMSG_UmengAnalytics(TQMainLayer,1)",
                "PlumoGameActivity.isNetWorkOk()",
                "PlumoGameActivity.sendMSG_PlayVedio()");
        render(2);
        PantrioRenderer.nativeInit(WIDTH, HEIGHT);
        PantrioRenderer.nativeInit(WIDTH, HEIGHT);
        expectCalls("surface changes build nothing new");
        AndroidToolsForNative.nativePlayMovieEnd();
        render(2);
        PantrioRenderer.nativeOnResume();
        render(2);
        PantrioRenderer.nativeOnPause();
        PantrioRenderer.nativeOnPause();
        render(2);
        PantrioRenderer.nativeOnResume();
        PantrioRenderer.nativeOnResume();
        render(2);
        PantrioRenderer.nativeTouchesBegin(11, 5, 5);
        PantrioRenderer.nativeTouchesBegin(42, 8, 8);
        render(1);
        PantrioRenderer.nativeTouchesMove(99, 6, 6);
        PantrioRenderer.nativeTouchesEnd(42, 8, 8);
        PantrioRenderer.nativeTouchesEnd(42, 8, 8);
        PantrioRenderer.nativeTouchesCancel(11, 5, 5);
        PantrioRenderer.nativeTouchesEnd(7, 9, 9);
        PantrioRenderer.nativeTouchesBegin(Integer.MAX_VALUE, 1e9f, -1e9f);
        PantrioRenderer.nativeTouchesEnd(Integer.MAX_VALUE, Float.NaN, Float.POSITIVE_INFINITY);
        render(2);
        expectCalls("odd touches in a corner");
        tap(690, 350);  // the big button
        render(100);
        expectCalls("big button after a zero-size surface",
                "PlumoGameActivity.sendMSG_UmengAnalytics(main_ClickMainBtn,0)",
                "PlumoGameActivity.sendMSG_UmengAnalytics(TQStartLionLayer,1)",
                "PlumoGameActivity.sendMSG_UmengAnalytics(TQMainLayer,2)");
    }

    // The host may call any native entry when no game runs (a late dialog answer, a plug-in
    // callback): each is a no-op then, never a crash.
    private static void everyEntryWithoutAGame(String when) {
        AndroidToolsForNative.nativePlayMovieEnd();
        AndroidToolsForNative.nativeCloseApp();
        AndroidToolsForNative.nativeCancleCloseApp();
        AndroidToolsForNative.nativeUmengAnalytics("x");
        Pantrio.nativecloseApp();
        Pantrio.nativecancleCloseApp();
        TQCreditsActivity.nativeToStarGame();
        TQCreditsActivity.nativeOpenLevel(102);
        TQCreditsActivity.nativeLevelsAboutApp("{}");
        PantrioRenderer.nativeRender();
        PantrioRenderer.nativeTouchesBegin(0, 640, 384);
        PantrioRenderer.nativeTouchesMove(0, 641, 384);
        PantrioRenderer.nativeTouchesEnd(0, 641, 384);
        PantrioRenderer.nativeTouchesCancel(0, 641, 384);
        PantrioRenderer.nativeKeyBack();
        PantrioRenderer.nativeOnPause();
        PantrioRenderer.nativeOnResume();
        PantrioRenderer.nativeShutdown();
        expectCalls("native entries " + when);
    }

    // A tap at a design point (origin bottom left), sent the way Android reports it: in surface
    // pixels, origin top left.
    private static void tap(float x, float y) {
        final float py = HEIGHT - y;
        PantrioRenderer.nativeTouchesBegin(0, x, py);
        render(1);
        PantrioRenderer.nativeTouchesEnd(0, x, py);
        render(1);
    }

    private static void render(int frames) {
        for (int i = 0; i < frames; i++) {
            PantrioRenderer.nativeRender();
        }
    }

    private static void expectCalls(String step, String... expected) {
        final List<String> calls = CallLog.takeAll();
        if (!calls.equals(List.of(expected))) {
            fail(step + ": expected host calls " + List.of(expected) + " but got " + calls);
        }
    }

    private static List<String> traceLines() {
        try {
            return Files.readAllLines(traceFile, StandardCharsets.UTF_8);
        } catch (IOException e) {
            fail("cannot read the trace " + traceFile + ": " + e);
            return List.of();
        }
    }

    private static void expectTraceCount(String step, String fragment, int count) {
        final long found = traceLines().stream().filter(line -> line.contains(fragment)).count();
        if (found != count) {
            fail(step + ": expected " + count + " trace lines with " + fragment + " but found " + found);
        }
    }

    private static void expectTraceOrder(String step, String... fragments) {
        int at = 0;
        for (String line : traceLines()) {
            if (at < fragments.length && line.contains(fragments[at])) {
                at++;
            }
        }
        if (at != fragments.length) {
            fail(step + ": trace lacks " + fragments[at] + " (in this order: " + List.of(fragments) + ")");
        }
    }

    // The seed the run's log line names (what the simulator needs to replay its random choices).
    private static String runSeed(String run) {
        final String mark = "this run is --seed ";
        for (String line : traceLines()) {
            final int at = line.indexOf(mark);
            if (at >= 0) {
                final int start = at + mark.length();
                return line.substring(start, line.indexOf(' ', start));
            }
        }
        fail(run + " does not say its seed");
        return "";
    }

    private static void fail(String message) {
        System.out.println("FAIL " + message);
        System.out.flush();
        System.exit(1);
    }
}
