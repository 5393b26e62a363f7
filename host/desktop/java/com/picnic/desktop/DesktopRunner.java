package com.picnic.desktop;

/**
 * The native runner (libpicnic_desktop.so): the window or headless surface, the frame loop and the
 * script. Main loads the library, then calls {@link #run} on the thread that becomes the game's
 * rendering thread.
 *
 * <p>Trace lines written with {@link #trace} go to standard output through the same C stream as
 * the game library's own lines, one flushed line at a time, so their order is the order of events.
 */
public final class DesktopRunner {
    private DesktopRunner() {}

    /**
     * Plays the run described by the options (--headless, --size WxH, --data-dir DIR,
     * --script FILE, --trace, --stats FILE). Returns the exit status: 0 done, 1 failure,
     * 2 bad options or a malformed script line.
     */
    public static native int run(String[] args);

    /** Turns the trace on or off, for the runner and the game library alike. */
    public static native void setTraceEnabled(boolean on);

    /** Writes "kind details" (or "kind" when details are empty) when tracing is on. */
    public static native void trace(String kind, String details);

    /**
     * A modal message box over the game window. Returns the index of the chosen button, or -1
     * when none was chosen or there is no window (headless, or before the window opens).
     */
    public static native int showMessageBox(String title, String text, String[] buttons);

    /** True during a headless run (known once {@link #run} has started). */
    public static native boolean isHeadless();
}
