package pantrio.harness;

/** A host class for the JNI bridge's own tests: it keeps what it is given and answers checks. */
public final class Echo {
    /** Characters of every UTF-8 length, one outside the Basic Multilingual Plane, and a NUL. */
    public static final String SAMPLE = "A é 此方法 😀\u0000z";

    public static String last = null;
    public static int lastNumber = 0;
    public static int calls = 0;
    public static String lastThread = null;

    private Echo() {}

    public static synchronized void take(String text, int number) {
        last = text;
        lastNumber = number;
        lastThread = Thread.currentThread().getName();
        calls++;
    }

    public static boolean isSample(String text) {
        return SAMPLE.equals(text);
    }

    public static boolean flag(boolean value) {
        return !value;
    }

    public static void boom() {
        throw new IllegalStateException("the host failed");
    }
}
