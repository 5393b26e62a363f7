package com.picnic.desktop;

import com.common.android.jni.KelSystemFunction;
import com.common.extension.ui.ExtensionFunc;
import com.picnic.engine.NativeRenderer;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * The desktop host: plays the device's part around the game library.
 *
 * <p>Start-up, in order: read the options it needs (the runner reads them all again), make the
 * data folder (the default, "picnic-kitchen" under the XDG data home, is worked out here only and
 * handed to the runner and the library), load the game library and the runner, give the game its folders, the trace
 * switch and the showcase choice, register the two host objects, and hand the thread to the runner, which becomes the
 * rendering thread. When the run ends the host objects leave and the process exits with the
 * runner's status.
 *
 * <pre>
 *   ./picnic --headless --data-dir /tmp/run --script play.txt --trace
 * </pre>
 */
public final class Main {
    private static final int EXIT_USAGE = 2;

    private Main() {}

    /** The options the host itself acts on; everything else is the runner's. */
    static final class Options {
        boolean headless;
        boolean trace;
        boolean scripted;
        boolean showcase;
        Path dataDir;

        /** Null when a value is missing; the message has been printed then. */
        static Options parse(String[] args) {
            Options options = new Options();
            for (int i = 0; i < args.length; ++i) {
                switch (args[i]) {
                    case "--headless": options.headless = true; break;
                    case "--trace": options.trace = true; break;
                    case "--showcase": options.showcase = true; break;
                    case "--data-dir":
                    case "--script":
                    case "--size":
                    case "--stats":
                    case "--redraw":
                    case "--frame-hashes":
                        if (i + 1 >= args.length || args[i + 1].isEmpty()) {
                            System.err.println("picnic: " + args[i] + " needs a value");
                            return null;
                        }
                        if (args[i].equals("--data-dir")) options.dataDir = Path.of(args[i + 1]);
                        if (args[i].equals("--script")) options.scripted = true;
                        ++i;
                        break;
                    default:
                        break;  // the runner reports what it does not know
                }
            }
            if (options.dataDir == null) options.dataDir = defaultDataDir();
            return options;
        }
    }

    /** The runner's arguments with the data folder this host chose, whether given or not. */
    static String[] withDataDir(String[] args, Path dataDir) {
        java.util.List<String> out = new java.util.ArrayList<>();
        for (int i = 0; i < args.length; ++i) {
            if (args[i].equals("--data-dir") && i + 1 < args.length) {
                ++i;
                continue;
            }
            out.add(args[i]);
        }
        out.add("--data-dir");
        out.add(dataDir.toString());
        return out.toArray(new String[0]);
    }

    static Path defaultDataDir() {
        String xdg = System.getenv("XDG_DATA_HOME");
        Path base = xdg != null && !xdg.isEmpty() ? Path.of(xdg)
                : Path.of(System.getProperty("user.home"), ".local", "share");
        return base.resolve("picnic-kitchen");
    }

    public static void main(String[] args) {
        Options options = Options.parse(args);
        if (options == null) System.exit(EXIT_USAGE);
        Path dataDir = options.dataDir.toAbsolutePath();
        Path writable = dataDir.resolve("writable");
        try {
            Files.createDirectories(writable);
        } catch (IOException e) {
            System.err.println("picnic: cannot create the data folder " + dataDir + ": " + e.getMessage());
            System.exit(1);
        }

        System.loadLibrary("picnic");
        System.loadLibrary("picnic_desktop");

        Path assets = Path.of(System.getProperty("picnic.assets", "assets")).toAbsolutePath();
        NativeRenderer.nativeSetPaths(assets.toString(), writable + "/");
        DesktopRunner.setTraceEnabled(options.trace);
        if (options.showcase) NativeRenderer.nativeSetShowcase(true);

        HostServices services = new HostServices(dataDir, assets, options.headless, options.scripted,
                new HostServices.Desktop() {
                    @Override
                    public void trace(String kind, String details) {
                        DesktopRunner.trace(kind, details);
                    }

                    @Override
                    public int showMessageBox(String title, String text, String[] buttons) {
                        return DesktopRunner.showMessageBox(title, text, buttons);
                    }
                });
        HostServices.install(services);
        KelSystemFunction system = new KelSystemFunction(services);
        ExtensionFunc sheet = new ExtensionFunc(services);

        int status = DesktopRunner.run(withDataDir(args, dataDir));

        sheet.destroy();
        system.destroy();
        HostServices.install(null);
        System.exit(status);
    }
}
