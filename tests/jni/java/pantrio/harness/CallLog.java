package pantrio.harness;

import java.util.ArrayList;
import java.util.List;

/** Every host method the library called, in order, written as "Class.method(arg,arg)". */
public final class CallLog {
    private static final List<String> calls = new ArrayList<>();

    private CallLog() {}

    public static synchronized void record(String call) {
        calls.add(call);
    }

    public static synchronized List<String> takeAll() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }
}
