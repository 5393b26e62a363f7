package com.picnic.desktop;

import java.io.File;
import java.io.IOException;
import java.net.NetworkInterface;
import java.net.SocketException;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.Path;
import java.time.ZonedDateTime;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.function.IntConsumer;

/**
 * What the device services do on a desktop. The two host objects of the library's contract
 * ({@code KelSystemFunction}, {@code ExtensionFunc}) forward every call here.
 *
 * <ul>
 * <li>storage path: {@code <dataDir>/storage}, created on first use;</li>
 * <li>e-mail: a MIME message in {@code <dataDir>/outbox} (see {@link OutboxMail}), then offered to
 *     {@code xdg-email} when it is on the PATH, as an argument list, never a shell line; runs that
 *     are headless or scripted start no programs;</li>
 * <li>alerts, more games, store pages, rating and contact: a message box when a person is at the
 *     window, a log line otherwise; the news panel, analytics end and gallery refresh are logged
 *     (the desktop has no news feed, analytics or gallery index);</li>
 * <li>network: true when some interface other than loopback is up (the system property
 *     {@code picnic.network=true|false} overrides); tablet: true; density: 1.0 or the property
 *     {@code picnic.density};</li>
 * <li>action sheet: in an interactive window, a message box with the items and "Cancel";
 *     otherwise the sheet stays open until the script's {@code sheet N} answers it.</li>
 * </ul>
 *
 * <p>Every call that reaches a host object writes the trace line {@code host METHOD "ARG"...},
 * each argument a JSON string. Log lines go to standard error as {@code host: ...}.
 *
 * <p>Owns its configuration; points to the runner (through {@link Desktop}) and to the open
 * action sheet's host object. One instance serves a run; {@link #install} makes it the one that
 * {@link #answerActionSheet} reaches.
 *
 * <pre>
 *   HostServices services = new HostServices(dataDir, assetsDir, true, false, desktop);
 *   HostServices.install(services);
 *   new KelSystemFunction(services);     // registers with the library
 * </pre>
 */
public final class HostServices {
    /** The runner's side: trace output and message boxes. */
    public interface Desktop {
        void trace(String kind, String details);

        /** The index of the chosen button, -1 when none was chosen or no window exists. */
        int showMessageBox(String title, String text, String[] buttons);
    }

    /** The answers the game expects: 2 saves to the album, 1 sends by e-mail, 0 is a cancel. */
    static final int ANSWER_FIRST_OF_TWO = 2;
    static final int ANSWER_SECOND_OF_TWO = 1;
    static final int ANSWER_CANCEL = 0;

    private static final String TITLE = "Picnic Kitchen";
    private static volatile HostServices installed;

    private final Path dataDir;
    private final Path assetsDir;
    private final boolean headless;
    private final boolean scripted;
    private final Desktop desktop;
    private IntConsumer openSheet;   // answers the sheet waiting for the script

    public HostServices(Path dataDir, Path assetsDir, boolean headless, boolean scripted, Desktop desktop) {
        this.dataDir = dataDir;
        this.assetsDir = assetsDir;
        this.headless = headless;
        this.scripted = scripted;
        this.desktop = desktop;
    }

    public static void install(HostServices services) {
        installed = services;
    }

    /** A person can answer boxes: a window, and no script driving it. */
    private boolean interactive() {
        return !headless && !scripted;
    }

    // Trace and log.

    /** The trace line of a call that reached a host object. */
    public void traceCall(String method, String... args) {
        StringBuilder line = new StringBuilder(method);
        for (String arg : args) line.append(' ').append(jsonString(arg));
        desktop.trace("host", line.toString());
    }

    static void log(String text) {
        System.err.println("host: " + text);
        System.err.flush();
    }

    /**
     * A JSON string literal. Characters beyond U+FFFF are written as escaped surrogate pairs so
     * the line survives any modified-UTF-8 step on its way out; null is written as null.
     */
    public static String jsonString(String text) {
        if (text == null) return "null";
        StringBuilder out = new StringBuilder(text.length() + 2).append('"');
        for (int i = 0; i < text.length(); ++i) {
            char c = text.charAt(i);
            switch (c) {
                case '"': out.append("\\\""); break;
                case '\\': out.append("\\\\"); break;
                case '\n': out.append("\\n"); break;
                case '\r': out.append("\\r"); break;
                case '\t': out.append("\\t"); break;
                case '\b': out.append("\\b"); break;
                case '\f': out.append("\\f"); break;
                default:
                    if (c < 0x20 || Character.isSurrogate(c)) out.append(String.format("\\u%04x", (int) c));
                    else out.append(c);
            }
        }
        return out.append('"').toString();
    }

    // Storage and mail.

    public String storagePath() {
        Path storage = dataDir.resolve("storage");
        try {
            Files.createDirectories(storage);
        } catch (IOException e) {
            log("cannot create the storage folder " + storage + ": " + e.getMessage());
        }
        return storage.toAbsolutePath().toString();
    }

    public Path outbox() {
        return dataDir.resolve("outbox");
    }

    /** Writes the message to the outbox and offers it to the mail program; attachment may be null. */
    public void sendMail(String subject, String body, Path attachment) {
        if (attachment != null && !Files.isReadable(attachment)) {
            log("the attachment " + attachment + " cannot be read; the e-mail is written without it");
            attachment = null;
        }
        Path message;
        try {
            message = OutboxMail.write(outbox(), subject, body, attachment, ZonedDateTime.now());
        } catch (IOException e) {
            log("the e-mail could not be written to " + outbox() + ": " + e.getMessage());
            return;
        }
        log("e-mail written to " + message);
        if (headless || scripted) {
            log("unattended run: xdg-email is not started");
            return;
        }
        File mailer = findOnPath("xdg-email");
        if (mailer == null) {
            box("The e-mail was saved to " + message + " (no xdg-email to hand it to a mail program).");
            return;
        }
        List<String> command = new ArrayList<>(List.of(mailer.getPath(), "--subject", nullToEmpty(subject),
                "--body", nullToEmpty(body)));
        if (attachment != null) Collections.addAll(command, "--attach", attachment.toAbsolutePath().toString());
        try {
            new ProcessBuilder(command).redirectOutput(ProcessBuilder.Redirect.DISCARD)
                    .redirectError(ProcessBuilder.Redirect.INHERIT).start();
            log("e-mail offered to xdg-email");
        } catch (IOException e) {
            log("xdg-email could not be started: " + e.getMessage());
        }
    }

    /**
     * The attachment for a packaged picture: the file under the assets folder, or null (logged)
     * for a name that would lead outside it (absolute, "..", or a link pointing out).
     */
    public Path assetPath(String assetName) {
        String name = nullToEmpty(assetName);
        Path root = assetsDir.toAbsolutePath().normalize();
        Path asset;
        try {
            Path relative = Path.of(name);
            asset = relative.isAbsolute() ? null : root.resolve(relative).normalize();
        } catch (InvalidPathException e) {
            asset = null;
        }
        if (asset != null && asset.startsWith(root) && !asset.equals(root)) {
            try {
                if (!Files.exists(asset) || asset.toRealPath().startsWith(root.toRealPath())) return asset;
            } catch (IOException e) {
                return asset;   // unreadable: sendMail leaves it out with its own log line
            }
        }
        log("the asset \"" + name + "\" is not inside the assets; it is not attached");
        return null;
    }

    private static String nullToEmpty(String text) {
        return text == null ? "" : text;
    }

    static File findOnPath(String program) {
        String path = System.getenv("PATH");
        if (path == null) return null;
        for (String dir : path.split(File.pathSeparator)) {
            if (dir.isEmpty()) continue;
            File candidate = new File(dir, program);
            if (candidate.isFile() && candidate.canExecute()) return candidate;
        }
        return null;
    }

    // Messages.

    /** A message box for a person at the window; a log line otherwise. */
    public void box(String text) {
        if (interactive()) desktop.showMessageBox(TITLE, text, new String[] {"OK"});
        else log(text);
    }

    public void note(String text) {
        log(text);
    }

    // Device facts.

    public boolean networkAvailable() {
        String forced = System.getProperty("picnic.network");
        if (forced != null) return Boolean.parseBoolean(forced);
        try {
            for (NetworkInterface nic : Collections.list(NetworkInterface.getNetworkInterfaces())) {
                if (nic.isUp() && !nic.isLoopback() && nic.getInetAddresses().hasMoreElements()) return true;
            }
        } catch (SocketException e) {
            log("network interfaces cannot be listed: " + e.getMessage());
        }
        return false;
    }

    public float densityScale() {
        String value = System.getProperty("picnic.density");
        if (value == null) return 1.0f;
        try {
            float scale = Float.parseFloat(value);
            if (scale > 0 && !Float.isInfinite(scale)) return scale;
        } catch (NumberFormatException e) {
            // fall through to the warning
        }
        log("picnic.density=" + value + " is not a positive number; 1.0 is used");
        return 1.0f;
    }

    // The action sheet.

    /**
     * The game asks for a sheet; {@code answer} takes the chosen item back to the library (the
     * action-sheet host object's response). In an interactive window the choice is made at once
     * in a box (the first item answers 2, the second 1, "Cancel" 0); otherwise it waits for the
     * script.
     */
    public void showActionSheet(IntConsumer answer, String... items) {
        desktop.trace("sheet", "");
        if (!interactive()) {
            synchronized (this) {
                openSheet = answer;
            }
            log("action sheet open with " + items.length + " items; waiting for the script's sheet N");
            return;
        }
        String[] buttons = new String[items.length + 1];
        System.arraycopy(items, 0, buttons, 0, items.length);
        buttons[items.length] = "Cancel";
        int chosen = desktop.showMessageBox(TITLE, "Share your picture", buttons);
        respond(answer, answerForButton(chosen, items.length));
    }

    /** The answer for box button {@code chosen} of a sheet with {@code items} items. */
    static int answerForButton(int chosen, int items) {
        if (chosen < 0 || chosen >= items) return ANSWER_CANCEL;
        if (items == 2) return chosen == 0 ? ANSWER_FIRST_OF_TWO : ANSWER_SECOND_OF_TWO;
        return chosen + 1;
    }

    /** The script's {@code sheet N}: answers the open sheet with N, as a phone host would. */
    public static void answerActionSheet(int index) {
        HostServices services = installed;
        if (services == null) {
            log("no host services; sheet " + index + " is dropped");
            return;
        }
        services.answerOpenSheet(index);
    }

    void answerOpenSheet(int index) {
        IntConsumer sheet;
        synchronized (this) {
            sheet = openSheet;
            openSheet = null;
        }
        if (sheet == null) {
            log("no action sheet is open; sheet " + index + " is ignored");
            return;
        }
        respond(sheet, index);
    }

    /** Phone hosts answer from their own thread; so does this one, and waits for it. */
    private static void respond(IntConsumer sheet, int index) {
        Thread answer = new Thread(() -> sheet.accept(index), "action-sheet-answer");
        answer.start();
        try {
            answer.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
