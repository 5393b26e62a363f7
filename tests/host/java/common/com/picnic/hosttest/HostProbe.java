package com.picnic.hosttest;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * The game's side of the device services, for host tests: calls the bridge as a scene would,
 * watches "actionsheetEvent", runs frames and captures standard error (libpicnic_testprobe.so).
 * Texts travel as UTF-8 bytes so the bridge's own conversion is checked, not reused.
 */
public final class HostProbe {
    private HostProbe() {}

    /** Loads the game library first, then the probe that links against it. */
    public static void load() {
        System.loadLibrary("picnic");
        System.loadLibrary("picnic_testprobe");
    }

    /** What the library's load call reports. */
    public static native int libraryLoadVersion();

    private static native byte[] call(String operation, byte[][] args);

    private static native byte[] callFromNativeThread(String operation, byte[][] args);

    /** Registers the observer of "actionsheetEvent" (once). */
    public static native void observeActionSheet();

    /** "frame:TEXT" per event seen during a frame on the frame's thread, "elsewhere:TEXT" otherwise. */
    public static native String[] takeActionSheetEvents();

    /** One director frame on the calling thread, which is the rendering thread. */
    public static native void runFrame();

    private static native boolean captureStderr(String path);

    private static native void releaseStderr();

    /** A KelSystemFunction (or action sheet) operation by name; returns its result as text. */
    public static String invoke(String operation, String... args) {
        return decode(operation, call(operation, encode(args)));
    }

    public static String invokeFromNativeThread(String operation, String... args) {
        return decode(operation, callFromNativeThread(operation, encode(args)));
    }

    private static byte[][] encode(String[] args) {
        byte[][] bytes = new byte[args.length][];
        for (int i = 0; i < args.length; ++i) bytes[i] = args[i].getBytes(StandardCharsets.UTF_8);
        return bytes;
    }

    private static String decode(String operation, byte[] result) {
        if (result == null) throw new IllegalArgumentException("the probe has no operation " + operation);
        return new String(result, StandardCharsets.UTF_8);
    }

    /** Runs {@code action} and returns what the process wrote to standard error meanwhile. */
    public static String stderrOf(Runnable action) {
        try {
            Path file = Files.createTempFile("host-stderr", ".txt");
            System.err.flush();
            if (!captureStderr(file.toString())) throw new IllegalStateException("stderr capture failed");
            try {
                action.run();
            } finally {
                System.err.flush();
                releaseStderr();
            }
            String text = Files.readString(file, StandardCharsets.UTF_8);
            Files.delete(file);
            return text;
        } catch (IOException e) {
            throw new IllegalStateException(e);
        }
    }
}
