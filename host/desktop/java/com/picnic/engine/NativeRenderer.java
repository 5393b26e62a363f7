package com.picnic.engine;

/**
 * The game library's engine entry points (libpicnic.so), as a device host calls them: renderer
 * start, frames, touches in pixels with the origin at the top left, device keys and the life cycle.
 * Calls are made on the rendering thread; a call from another thread runs at the start of the
 * next frame.
 */
public final class NativeRenderer {
    private NativeRenderer() {}

    public static final int KEY_BACK = 4;
    public static final int KEY_MENU = 82;

    /** Packaged resources and the folder the game writes to (ends with '/'). */
    public static native void nativeSetPaths(String assetsDir, String writableDir);

    /** Renderer start: first start, or again after the drawing context was recreated. */
    public static native void nativeInit(int widthPx, int heightPx);

    /** Game time per frame in seconds; 0 follows the clock. */
    public static native void nativeSetFrameDelta(double seconds);

    /** One frame. */
    public static native void nativeRender();

    public static native void nativeTouchesBegin(int id, float xPx, float yPx);

    public static native void nativeTouchesMove(int id, float xPx, float yPx);

    public static native void nativeTouchesEnd(int id, float xPx, float yPx);

    public static native void nativeTouchesCancel(int id, float xPx, float yPx);

    /** {@link #KEY_BACK} or {@link #KEY_MENU}; true when the key was taken. */
    public static native boolean nativeKeyDown(int keyCode);

    /** The application goes to the background. */
    public static native void nativeOnPause();

    /** The application returns to the foreground. */
    public static native void nativeOnResume();

    public static native void nativeSetDpi(int dpi);

    /** True (the default): redraw only what changed where the surface keeps its pixels; false: every frame whole. */
    public static native void nativeSetPartialRedraw(boolean partial);

    /** True once the game has ended its director: the host quits. */
    public static native boolean nativeIsEnded();

    /**
     * Statistics of the last frame, one line of "key=value" fields: cpu_us and wall_us (update
     * and draw), draws, quads, tex_bytes (resident), scene_serial (changes when the running scene
     * does) and scene (its name).
     */
    public static native String nativeStats();

    /** Before the renderer starts: the first scene is the interaction kit's showcase (desktop runs only). */
    public static native void nativeSetShowcase(boolean on);

    /** Turns the library's trace lines on standard output on or off. */
    public static native void nativeSetTrace(boolean on);
}
