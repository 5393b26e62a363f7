package com.picnic.hosttest;

import com.common.android.jni.KelSystemFunction;
import com.common.extension.ui.ExtensionFunc;

import java.net.URL;
import java.net.URLClassLoader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Set;
import java.util.stream.Collectors;
import javax.tools.JavaCompiler;
import javax.tools.ToolProvider;

/**
 * The host's side of the device services contract, played against the real libpicnic.so.
 *
 * <p>Test hosts are generated from the contract's table of host methods: the complete host has
 * them all; each incomplete host lacks one. They are compiled here, loaded by a child class
 * loader (so they share the native registration classes, and the library, with this test) and
 * registered one after the other with the library's one bridge.
 */
public final class HostContractTest {
    private static final String TAG = "E/from jni: ";
    private static final String INIT_LINE = TAG + "bool SystemFunctionManager::init(JNIEnv*, jobject)";
    private static final String SHEET_READY = TAG + "MethodActionSheettwo and MethodActionSheetthree init succeed!!";
    /** Text that needs modified UTF-8 to cross: accents, CJK, an emoji, a NUL, quotes. */
    private static final String WORLD = "Zoë grüßt 日本 😀 \"q\" \u0000 end";

    /** A host method as the library looks it up: name, Java return type, text parameters. */
    record HostMethod(String name, String returns, int texts, String lookupFailure, String answer) {}

    private static final HostMethod[] SYSTEM_METHODS = {
        new HostMethod("sendMailByIntent", "void", 2, "get Method SendEmail id Failed!", null),
        new HostMethod("popAlertDialog", "void", 1, "get Method popAlertDialog id Failed!", null),
        new HostMethod("makeToast", "void", 1, "get Method makeToast id Failed!", null),
        new HostMethod("showMoreGame", "void", 0, "get Method ShowMoreGame id Failed!", null),
        new HostMethod("go2MarketDetail", "void", 1, "get MethodGo2MarketDetail id Failed!", null),
        new HostMethod("rating", "void", 0, "get MethodRating id Failed!", null),
        new HostMethod("contactUs", "void", 0, "get MethodContactUs id Failed!", null),
        new HostMethod("sendEmailAndAssetPic", "void", 3, "get MethodSendEmailAndAssetPic id Failed!", null),
        new HostMethod("sendEmailAndFilePic", "void", 3, "get MethodSendEmailAndFilePic id Failed!", null),
        new HostMethod("getSdCardPath", "String", 0, "get MethodGetSdCardPath id Failed!", "HostRecord.sdCardPath"),
        new HostMethod("checkNetworkAvailable", "boolean", 0, "get MethodCheckNetworkAvailable id Failed!",
                "HostRecord.network"),
        new HostMethod("isTabletAvailable", "boolean", 0, "get MethodIsTableAvailable id Failed!", "HostRecord.tablet"),
        new HostMethod("densityScale", "float", 0, "get MethodDensityScale id Failed!", "HostRecord.density"),
        new HostMethod("newsBlast", "void", 0, "get MethodNewsBlast id Failed!", null),
        new HostMethod("endSession", "void", 0, "get MethodEndAnalytics id Failed!", null),
        new HostMethod("refreshDCIM", "void", 1, "get MethodRefreshDCIM id Failed!", null),
    };

    private static final HostMethod[] SHEET_METHODS = {
        new HostMethod("ShowActionSheetWithTow", "void", 2, "get MethodActionSheettwo id Failed!", null),
        new HostMethod("ShowActionSheetWithThree", "void", 3, "get MethodActionSheetthree id Failed!", null),
    };

    /**
     * A game-side operation: what it sends, which host method it reaches (null: none on this
     * platform), what it answers without a host, and the line it logs then (null: none).
     */
    record Operation(String name, String[] args, String hostMethod, String fallback, String missingHostLine) {}

    private static Operation op(String name, String hostMethod, String fallback, String line, String... args) {
        return new Operation(name, args, hostMethod, fallback, line == null ? null : TAG + line);
    }

    private static final Operation[] OPERATIONS = {
        op("sendEmail", "sendMailByIntent", "", "SystemFunctionManager::sendEmail() failed!", "Hi " + WORLD, "Body\n" + WORLD),
        op("popAlertDialog", "popAlertDialog", "", "SystemFunctionManager::popAlertDialog() failed!", WORLD),
        op("makeToast", null, "", null, WORLD),
        op("showMoreGame", "showMoreGame", "", "SystemFunctionManager::showMoreGame() failed!"),
        op("rating", "rating", "", "SystemFunctionManager::rating() failed!"),
        op("go2MarketDetail", "go2MarketDetail", "", "SystemFunctionManager::Go2MarketDetail() failed!", "com.picnic.kitchen"),
        op("contactUs", "contactUs", "", "SystemFunctionManager::ContactUs() failed!"),
        op("sendEmailAndAssetPic", "sendEmailAndAssetPic", "", "SystemFunctionManager::sendEmailAndAssetPic() failed!",
                "Subject", WORLD, "ui/btn_share.png"),
        op("sendEmailAndFilePic", "sendEmailAndFilePic", "", "SystemFunctionManager::sendEmailAndFilePic() failed!",
                "I just made this picnic food in the application!", " <p><a href=‘x’>x</a></p>", "/sd/日本/temp.png"),
        op("getSdCardPath", "getSdCardPath", "", "SystemFunctionManager::getSdCardPath() failed!"),
        op("checkNetworkAvailable", "checkNetworkAvailable", "true", "SystemFunctionManager::checkNetworkAvailable() failed!"),
        op("isTabletAvailable", "isTabletAvailable", "true", "SystemFunctionManager::isTabletAvailable() failed!"),
        op("densityScale", "densityScale", "0", "SystemFunctionManager::densityScale() failed!"),
        op("rateUs", "rating", "", "SystemFunctionManager::rateUs() failed!"),
        op("dismissRateUs", null, "", null),
        op("saveImage", null, "", null, "/sd/a.png"),
        op("goToPrivacy", null, "", null),
        op("showNewsBlast", "newsBlast", "", "SystemFunctionManager::doNewsBlast() failed!"),
        op("showNewsBlastWithMode", "newsBlast", "", "SystemFunctionManager::doNewsBlast() failed!"),
        op("endAnalytics", "endSession", "", "SystemFunctionManager::endAnalytics() failed!"),
        op("refreshDCIM", "refreshDCIM", "", "SystemFunctionManager::refreshDCIM() failed!", "/sd/TAVROK/1.jpg"),
    };

    private final Check check = new Check();
    private ClassLoader hosts;

    public static void main(String[] args) throws Exception {
        HostProbe.load();
        HostContractTest test = new HostContractTest();
        Path generated = Files.createTempDirectory("picnic-hosts");
        test.hosts = compileHosts(generated);
        int status = test.run();
        Check.deleteTree(generated);
        System.exit(status);
    }

    // Generated hosts.

    private static String className(String prefix, Set<String> omitted) {
        return omitted.isEmpty() ? prefix + "Complete" : prefix + "Without_" + String.join("_", omitted);
    }

    private static String hostSource(String prefix, String base, HostMethod[] methods, Set<String> omitted) {
        StringBuilder src = new StringBuilder("package gen;\nimport com.picnic.hosttest.HostRecord;\n");
        src.append("public class ").append(className(prefix, omitted)).append(" extends ").append(base).append(" {\n");
        for (HostMethod m : methods) {
            if (omitted.contains(m.name())) continue;
            List<String> params = new ArrayList<>();
            List<String> names = new ArrayList<>();
            for (int i = 0; i < m.texts(); ++i) {
                params.add("String a" + i);
                names.add("a" + i);
            }
            src.append("  public ").append(m.returns()).append(' ').append(m.name()).append('(')
                    .append(String.join(", ", params)).append(") {\n    HostRecord.record(this, \"")
                    .append(m.name()).append('"');
            for (String n : names) src.append(", ").append(n);
            src.append(");\n");
            if (m.answer() != null) src.append("    return ").append(m.answer()).append(";\n");
            src.append("  }\n");
        }
        return src.append("}\n").toString();
    }

    private static final Set<String> TWO_MISSING = Set.of("makeToast", "refreshDCIM");

    private static ClassLoader compileHosts(Path dir) throws Exception {
        Path src = dir.resolve("src/gen");
        Files.createDirectories(src);
        List<String> files = new ArrayList<>();
        List<Set<String>> systemVariants = new ArrayList<>();
        systemVariants.add(Set.of());
        systemVariants.add(TWO_MISSING);
        for (HostMethod m : SYSTEM_METHODS) systemVariants.add(Set.of(m.name()));
        for (Set<String> omitted : systemVariants) {
            files.add(write(src, className("System", omitted),
                    hostSource("System", KelSystemFunction.class.getName(), SYSTEM_METHODS, omitted)));
        }
        List<Set<String>> sheetVariants = new ArrayList<>();
        sheetVariants.add(Set.of());
        for (HostMethod m : SHEET_METHODS) sheetVariants.add(Set.of(m.name()));
        for (Set<String> omitted : sheetVariants) {
            files.add(write(src, className("Sheet", omitted),
                    hostSource("Sheet", ExtensionFunc.class.getName(), SHEET_METHODS, omitted)));
        }
        Path out = dir.resolve("classes");
        List<String> options = new ArrayList<>(List.of("-d", out.toString(), "-cp", System.getProperty("java.class.path")));
        options.addAll(files);
        JavaCompiler javac = ToolProvider.getSystemJavaCompiler();
        if (javac.run(null, null, null, options.toArray(new String[0])) != 0) {
            throw new IllegalStateException("the generated hosts do not compile");
        }
        return new URLClassLoader(new URL[] {out.toUri().toURL()}, HostContractTest.class.getClassLoader());
    }

    private static String write(Path dir, String name, String source) throws Exception {
        Path file = dir.resolve(name + ".java");
        Files.writeString(file, source, StandardCharsets.UTF_8);
        return file.toString();
    }

    private KelSystemFunction systemHost(Set<String> omitted) throws Exception {
        return (KelSystemFunction) hosts.loadClass("gen." + className("System", omitted))
                .getDeclaredConstructor().newInstance();
    }

    private ExtensionFunc sheetHost(Set<String> omitted) throws Exception {
        return (ExtensionFunc) hosts.loadClass("gen." + className("Sheet", omitted))
                .getDeclaredConstructor().newInstance();
    }

    // Helpers.

    /** Registers {@code host} after clearing any earlier registration; returns init's answer. */
    private boolean register(KelSystemFunction host, String[] stderr) {
        host.nativeDestroy();
        boolean[] ok = new boolean[1];
        stderr[0] = HostProbe.stderrOf(() -> ok[0] = host.nativeInit());
        return ok[0];
    }

    private static List<String> failedLines(String stderr) {
        return stderr.lines().filter(l -> l.endsWith("Failed!")).collect(Collectors.toList());
    }

    /** Every operation answers its default, logs its line and reaches no host. */
    private void expectEveryCallOnDefaultPath(String context) {
        for (Operation o : OPERATIONS) {
            String[] result = new String[1];
            String stderr = HostProbe.stderrOf(() -> result[0] = HostProbe.invoke(o.name(), o.args()));
            check.equal(o.fallback(), result[0], context + ": " + o.name() + " answers its default");
            if (o.missingHostLine() != null) check.hasLine(stderr, o.missingHostLine(), context + ": " + o.name());
            else check.isTrue(!stderr.contains("failed!"), context + ": " + o.name() + " logs nothing: " + stderr);
        }
        check.equal(List.of(), HostRecord.take().stream().map(Object::toString).collect(Collectors.toList()),
                context + ": no host was called");
    }

    // Tests.

    int run() {
        check.test("the library's load call reports JNI 1.4", () ->
                check.equal(0x00010004, HostProbe.libraryLoadVersion(), "version"));

        check.test("a complete host registers and logs the init line", () -> {
            String[] stderr = new String[1];
            check.isTrue(register(systemHost(Set.of()), stderr), "init returns true");
            check.hasLine(stderr[0], INIT_LINE, "init line");
            check.equal(List.of(), failedLines(stderr[0]), "no lookup failed");
        });

        check.test("every operation reaches its host method with its texts intact", () -> {
            KelSystemFunction host = systemHost(Set.of());
            register(host, new String[1]);
            HostRecord.reset();
            HostRecord.sdCardPath = "/storage/Zoë/日本/😀";
            for (Operation o : OPERATIONS) {
                HostProbe.invoke(o.name(), o.args());
                List<HostRecord.Call> calls = HostRecord.take();
                if (o.hostMethod() == null) {
                    check.equal(0, calls.size(), o.name() + " does nothing on this platform");
                    continue;
                }
                if (calls.size() != 1) {
                    check.fail(o.name() + " made " + calls + " calls");
                    continue;
                }
                HostRecord.Call call = calls.get(0);
                check.equal(o.hostMethod(), call.method, o.name() + " host method");
                check.equal(Arrays.asList(o.args()), call.args, o.name() + " arguments");
                check.isTrue(call.host == host, o.name() + " reached the registered object");
            }
        });

        check.test("host answers come back as the game expects", () -> {
            register(systemHost(Set.of()), new String[1]);
            record Answer(String operation, Runnable setUp, String expected) {}
            Answer[] answers = {
                new Answer("getSdCardPath", () -> HostRecord.sdCardPath = "/storage/Zoë/日本/😀", "/storage/Zoë/日本/😀"),
                new Answer("getSdCardPath", () -> HostRecord.sdCardPath = "/mnt/a\u0000b", "/mnt/a\u0000b"),
                new Answer("getSdCardPath", () -> HostRecord.sdCardPath = null, ""),
                new Answer("checkNetworkAvailable", () -> HostRecord.network = true, "true"),
                new Answer("checkNetworkAvailable", () -> HostRecord.network = false, "false"),
                new Answer("isTabletAvailable", () -> HostRecord.tablet = true, "true"),
                new Answer("isTabletAvailable", () -> HostRecord.tablet = false, "false"),
                new Answer("densityScale", () -> HostRecord.density = 1.5f, "1.5"),
                new Answer("densityScale", () -> HostRecord.density = 0.75f, "0.75"),
            };
            for (Answer a : answers) {
                a.setUp().run();
                check.equal(a.expected(), HostProbe.invoke(a.operation()), a.operation() + " answer");
            }
            HostRecord.reset();
        });

        check.test("engine and device log lines of the news, analytics and gallery calls", () -> {
            register(systemHost(Set.of()), new String[1]);
            String source = TAG + "jni/utils/Kel_SystemFunction_Android ";
            String[][] cases = {
                {"showNewsBlast", "virtual void KelSystemFunction::showNewsBlast()", source + "doNewsBlast"},
                {"endAnalytics", "void KelSystemFunction::endAnalytics()", source + "endAnalytics"},
                {"refreshDCIM", "void KelSystemFunction::refreshDCIM(std::string)", source + "refreshDCIM"},
            };
            for (String[] c : cases) {
                String[] args = c[0].equals("refreshDCIM") ? new String[] {"/sd/x.jpg"} : new String[0];
                String stderr = HostProbe.stderrOf(() -> HostProbe.invoke(c[0], args));
                check.hasLine(stderr, c[1], c[0] + " engine line");
                check.hasLine(stderr, c[2], c[0] + " device line");
            }
            HostRecord.take();
        });

        check.test("a call from a native thread attaches it as NativeThread", () -> {
            register(systemHost(Set.of()), new String[1]);
            HostRecord.reset();
            HostRecord.sdCardPath = "/from/native";
            check.equal("/from/native", HostProbe.invokeFromNativeThread("getSdCardPath"), "answer");
            List<HostRecord.Call> calls = HostRecord.take();
            check.equal(1, calls.size(), "one call");
            if (calls.size() == 1) check.equal("NativeThread", calls.get(0).thread, "thread name");
        });

        check.test("a host method that throws leaves the default and a log line", () -> {
            register(systemHost(Set.of()), new String[1]);
            HostRecord.reset();
            String[][] cases = {
                {"getSdCardPath", "", "SystemFunctionManager::getSdCardPath() failed! (the host method threw)"},
                {"checkNetworkAvailable", "true", "SystemFunctionManager::checkNetworkAvailable() failed! (the host method threw)"},
                {"densityScale", "0", "SystemFunctionManager::densityScale() failed! (the host method threw)"},
            };
            for (String[] c : cases) {
                HostRecord.throwFrom = c[0];
                HostRecord.density = 2;
                HostRecord.sdCardPath = "/never";
                String[] result = new String[1];
                String stderr = HostProbe.stderrOf(() -> result[0] = HostProbe.invoke(c[0]));
                check.equal(c[1], result[0], c[0] + " default");
                check.hasLine(stderr, TAG + c[2], c[0] + " line");
            }
            HostRecord.reset();
            check.equal("/after", answerAfter(), "the next call works again");
        });

        check.test("a host lacking one method is refused at that method's line", () -> {
            for (HostMethod m : SYSTEM_METHODS) {
                String[] stderr = new String[1];
                boolean ok = register(systemHost(Set.of(m.name())), stderr);
                check.isTrue(!ok, "without " + m.name() + ": init returns false");
                check.hasLine(stderr[0], INIT_LINE, "without " + m.name() + ": init line");
                check.equal(List.of(TAG + m.lookupFailure()), failedLines(stderr[0]),
                        "without " + m.name() + ": the failure lines");
                expectEveryCallOnDefaultPath("without " + m.name());
            }
        });

        check.test("only the first missing method is reported", () -> {
            String[] stderr = new String[1];
            check.isTrue(!register(systemHost(TWO_MISSING), stderr), "init returns false");
            check.equal(List.of(TAG + "get Method makeToast id Failed!"), failedLines(stderr[0]), "failure lines");
        });

        check.test("a refused host after a good one leaves no host behind", () -> {
            register(systemHost(Set.of()), new String[1]);
            KelSystemFunction lacking = systemHost(Set.of("densityScale"));
            boolean[] ok = new boolean[1];
            HostProbe.stderrOf(() -> ok[0] = lacking.nativeInit());  // no destroy in between
            check.isTrue(!ok[0], "init returns false");
            expectEveryCallOnDefaultPath("after the refused host");
        });

        check.test("destroy drops the host and a second init takes a new one", () -> {
            KelSystemFunction first = systemHost(Set.of());
            register(first, new String[1]);
            first.nativeDestroy();
            expectEveryCallOnDefaultPath("after destroy");
            KelSystemFunction second = systemHost(Set.of());
            boolean[] ok = new boolean[1];
            HostProbe.stderrOf(() -> ok[0] = second.nativeInit());
            check.isTrue(ok[0], "second init returns true");
            HostRecord.reset();
            HostProbe.invoke("showMoreGame");
            List<HostRecord.Call> calls = HostRecord.take();
            check.isTrue(calls.size() == 1 && calls.get(0).host == second, "the call reaches the second host: " + calls);
            second.nativeDestroy();
        });

        check.test("a complete sheet host registers and shows the two items", () -> {
            ExtensionFunc sheet = sheetHost(Set.of());
            sheet.nativeDestroy();
            boolean[] ok = new boolean[1];
            String init = HostProbe.stderrOf(() -> ok[0] = sheet.nativeInit());
            check.isTrue(ok[0], "init returns true");
            check.hasLine(init, SHEET_READY, "init line");
            HostRecord.reset();
            String shown = HostProbe.stderrOf(() -> HostProbe.invoke("showActionSheetWithTwo", "Save to Photos", WORLD));
            check.hasLine(shown, "the item1 is Save to Photos, and item2 is " + WORLD.substring(0, WORLD.indexOf('\u0000')),
                    "debug line (printed up to the NUL)");
            HostProbe.invoke("showActionSheetWithThree", "a", "b", "日本");
            List<String> calls = HostRecord.take().stream().map(Object::toString).collect(Collectors.toList());
            check.equal(List.of("ShowActionSheetWithTow[Save to Photos, " + WORLD + "]",
                    "ShowActionSheetWithThree[a, b, 日本]"), calls, "host calls");
        });

        check.test("a sheet host lacking a method is refused and sheets only log", () -> {
            for (HostMethod m : SHEET_METHODS) {
                ExtensionFunc sheet = sheetHost(Set.of(m.name()));
                sheet.nativeDestroy();
                boolean[] ok = new boolean[1];
                String init = HostProbe.stderrOf(() -> ok[0] = sheet.nativeInit());
                check.isTrue(!ok[0], "without " + m.name() + ": init returns false");
                check.equal(List.of(TAG + m.lookupFailure()), failedLines(init), "without " + m.name() + ": lines");
                check.isTrue(!init.contains("init succeed"), "without " + m.name() + ": no success line");
                String shown = HostProbe.stderrOf(() -> HostProbe.invoke("showActionSheetWithTwo", "a", "b"));
                check.hasLine(shown, TAG + "ExtensionFuncManager::showActionSheetWithTwo() failed!", "call line");
                check.isTrue(!shown.contains("the item1 is"), "no debug line without a host");
                check.equal(0, HostRecord.take().size(), "no host call");
            }
        });

        check.test("an answer from another thread reaches observers on the rendering thread as decimal text", () -> {
            ExtensionFunc sheet = sheetHost(Set.of());
            HostProbe.stderrOf(() -> sheet.nativeInit());
            HostProbe.observeActionSheet();
            HostProbe.runFrame();
            HostProbe.takeActionSheetEvents();
            int[] answers = {2, 1, 0, -1, Integer.MAX_VALUE, Integer.MIN_VALUE};
            for (int answer : answers) {
                Thread t = new Thread(() -> sheet.onActionSheetResponse(answer), "host-answer");
                t.start();
                t.join();
            }
            check.equal(List.of(), Arrays.asList(HostProbe.takeActionSheetEvents()), "nothing before the next frame");
            HostProbe.runFrame();
            List<String> expected = Arrays.stream(answers).mapToObj(a -> "frame:" + a).collect(Collectors.toList());
            check.equal(expected, Arrays.asList(HostProbe.takeActionSheetEvents()), "events in the frame");
            HostProbe.runFrame();
            check.equal(List.of(), Arrays.asList(HostProbe.takeActionSheetEvents()), "each answer posted once");
            sheet.nativeDestroy();
        });

        return check.finish();
    }

    private String answerAfter() {
        HostRecord.sdCardPath = "/after";
        String path = HostProbe.invoke("getSdCardPath");
        HostRecord.take();
        return path;
    }
}
