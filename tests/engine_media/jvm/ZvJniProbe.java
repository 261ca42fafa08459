package zvtest;

// A tiny Java class for the real-JNI test: strings of every kind, int arguments, an exception.
public class ZvJniProbe {
    private static String last = "";

    public static String greeting() { return "h\u00e9llo \uD83D\uDC7B"; }
    public static String withNul() { return "a\u0000b"; }
    public static String nothing() { return null; }
    public static String broken() { throw new IllegalStateException("broken on purpose"); }
    public static void record(int a, int b, int c, int d) { last = a + "," + b + "," + c + "," + d; }
    public static void ping() { last = "ping"; }
    public static String last() { return last; }
}
