package com.common.android.jni;

/**
 * The registration entry points of the system-functions host object, and nothing else: each
 * test host is a subclass that adds the host methods it wants the library to find.
 */
public class KelSystemFunction {
    public native boolean nativeInit();

    public native void nativeDestroy();
}
