package com.common.extension.ui;

/**
 * The entry points of the action-sheet host object; test hosts add the sheet methods in
 * subclasses.
 */
public class ExtensionFunc {
    public native boolean nativeInit();

    public native void nativeDestroy();

    public native void onActionSheetResponse(int index);
}
