package com.common.extension.ui;

import com.picnic.desktop.HostServices;

/**
 * The action-sheet host object of the library's device services. The library asks it for a
 * sheet of two (or three) items; the player's choice goes back through
 * {@link #onActionSheetResponse}, which may be called from any thread.
 *
 * <p>The constructor registers the object with the library; {@link #destroy} unregisters it.
 *
 * <pre>
 *   ExtensionFunc sheet = new ExtensionFunc(services);
 *   ...                          // the game shows a sheet; the desktop answers it
 *   sheet.destroy();
 * </pre>
 */
public class ExtensionFunc {
    private final HostServices services;

    public ExtensionFunc(HostServices services) {
        this.services = services;
        if (!nativeInit()) System.err.println("host: the library refused the action-sheet object");
    }

    public void destroy() {
        nativeDestroy();
    }

    public void ShowActionSheetWithTow(String item1, String item2) {
        services.traceCall("ShowActionSheetWithTow", item1, item2);
        services.showActionSheet(this::onActionSheetResponse, item1, item2);
    }

    public void ShowActionSheetWithThree(String item1, String item2, String item3) {
        services.traceCall("ShowActionSheetWithThree", item1, item2, item3);
        services.showActionSheet(this::onActionSheetResponse, item1, item2, item3);
    }

    /** The chosen item, as the game numbers it (0 for a cancel). */
    public native void onActionSheetResponse(int index);

    private native boolean nativeInit();

    private native void nativeDestroy();
}
