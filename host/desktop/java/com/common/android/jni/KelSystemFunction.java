package com.common.android.jni;

import com.picnic.desktop.HostServices;

import java.nio.file.Path;

/**
 * The system-functions host object of the library's device services: the library calls these
 * methods (by name and signature) for mail, alerts, store pages, the storage path and the rest.
 * On the desktop each one writes its trace line and hands the work to {@link HostServices}.
 *
 * <p>The constructor registers the object with the library; {@link #destroy} unregisters it.
 * The library holds a global reference in between.
 *
 * <pre>
 *   KelSystemFunction system = new KelSystemFunction(services);
 *   ...                          // the game runs
 *   system.destroy();
 * </pre>
 */
public class KelSystemFunction {
    private final HostServices services;

    public KelSystemFunction(HostServices services) {
        this.services = services;
        if (!nativeInit()) System.err.println("host: the library refused the system-functions object");
    }

    public void destroy() {
        nativeDestroy();
    }

    public void sendMailByIntent(String subject, String body) {
        services.traceCall("sendMailByIntent", subject, body);
        services.sendMail(subject, body, null);
    }

    public void popAlertDialog(String message) {
        services.traceCall("popAlertDialog", message);
        services.box(message);
    }

    public void makeToast(String message) {
        services.traceCall("makeToast", message);
        services.note("toast: " + message);
    }

    public void showMoreGame() {
        services.traceCall("showMoreGame");
        services.box("More games live in the device's app store, which this desktop does not have.");
    }

    public void go2MarketDetail(String id) {
        services.traceCall("go2MarketDetail", id);
        services.box("The store page of \"" + id + "\" lives in the device's app store, which this desktop does not have.");
    }

    public void rating() {
        services.traceCall("rating");
        services.box("Rating happens in the device's app store, which this desktop does not have.");
    }

    public void contactUs() {
        services.traceCall("contactUs");
        services.box("Contact: the device would open its mail program here.");
    }

    public void sendEmailAndAssetPic(String subject, String body, String assetName) {
        services.traceCall("sendEmailAndAssetPic", subject, body, assetName);
        services.sendMail(subject, body, services.assetPath(assetName));
    }

    public void sendEmailAndFilePic(String subject, String body, String filePath) {
        services.traceCall("sendEmailAndFilePic", subject, body, filePath);
        services.sendMail(subject, body, filePath == null ? null : Path.of(filePath));
    }

    public String getSdCardPath() {
        services.traceCall("getSdCardPath");
        return services.storagePath();
    }

    public boolean checkNetworkAvailable() {
        services.traceCall("checkNetworkAvailable");
        return services.networkAvailable();
    }

    public boolean isTabletAvailable() {
        services.traceCall("isTabletAvailable");
        return true;
    }

    public float densityScale() {
        services.traceCall("densityScale");
        return services.densityScale();
    }

    public void newsBlast() {
        services.traceCall("newsBlast");
        services.note("news panel requested; the desktop has no news feed");
    }

    public void endSession() {
        services.traceCall("endSession");
        services.note("analytics session ended; the desktop reports no analytics");
    }

    public void refreshDCIM(String path) {
        services.traceCall("refreshDCIM", path);
        boolean present = path != null && new java.io.File(path).isFile();
        services.note("gallery refresh for " + path + (present ? "" : " (no such file)")
                + "; the desktop keeps no gallery index");
    }

    private native boolean nativeInit();

    private native void nativeDestroy();
}
