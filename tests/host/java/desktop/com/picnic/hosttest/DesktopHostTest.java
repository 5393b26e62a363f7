package com.picnic.hosttest;

import com.common.android.jni.KelSystemFunction;
import com.common.extension.ui.ExtensionFunc;
import com.picnic.desktop.HostServices;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Base64;
import java.util.Deque;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Collectors;
import java.util.stream.Stream;

/**
 * The desktop host's services, reached the way the game reaches them: the real host objects of
 * picnic-host.jar registered with the real libpicnic.so, called through the bridge.
 */
public final class DesktopHostTest {
    private static final String WORLD = "Zoë grüßt 日本 😀";
    private static final String WORLD_JSON = "\"Zoë grüßt 日本 \\ud83d\\ude00\"";

    private final Check check = new Check();

    /** The runner's side, played by the test: traces are kept, boxes answer from a queue. */
    static final class FakeDesktop implements HostServices.Desktop {
        final List<String> traces = new ArrayList<>();
        final List<List<String>> boxes = new ArrayList<>();
        final Deque<Integer> answers = new ArrayDeque<>();

        @Override
        public void trace(String kind, String details) {
            traces.add(details.isEmpty() ? kind : kind + " " + details);
        }

        @Override
        public int showMessageBox(String title, String text, String[] buttons) {
            List<String> box = new ArrayList<>(List.of(title, text));
            box.addAll(Arrays.asList(buttons));
            boxes.add(box);
            return answers.isEmpty() ? -1 : answers.pop();
        }
    }

    /** One run of the desktop host: its folders, its services and both host objects. */
    static final class Run implements AutoCloseable {
        final Path dataDir;
        final FakeDesktop desktop = new FakeDesktop();
        final HostServices services;
        final KelSystemFunction system;
        final ExtensionFunc sheet;

        Run(boolean headless, boolean scripted) throws Exception {
            dataDir = Files.createTempDirectory("picnic-data");
            Path assets = Files.createDirectories(dataDir.resolve("assets/ui"));
            Files.write(assets.resolve("btn_share.png"), new byte[] {(byte) 0x89, 'P', 'N', 'G', 1, 2, 3});
            services = new HostServices(dataDir, dataDir.resolve("assets"), headless, scripted, desktop);
            HostServices.install(services);
            system = new KelSystemFunction(services);
            sheet = new ExtensionFunc(services);
        }

        List<Path> outbox() throws Exception {
            if (!Files.isDirectory(services.outbox())) return List.of();
            try (Stream<Path> files = Files.list(services.outbox())) {
                return files.filter(p -> p.toString().endsWith(".eml")).sorted().collect(Collectors.toList());
            }
        }

        @Override
        public void close() {
            sheet.destroy();
            system.destroy();
            HostServices.install(null);
            Check.deleteTree(dataDir);
        }
    }

    /** A MIME message read back: headers by lower-case name, then its parts. */
    static final class Mail {
        final Map<String, String> headers;
        final List<Mail> parts = new ArrayList<>();
        final byte[] content;

        Mail(String text) {
            int split = text.indexOf("\r\n\r\n");
            headers = parseHeaders(text.substring(0, split));
            String body = text.substring(split + 4);
            Matcher boundary = Pattern.compile("boundary=\"([^\"]+)\"").matcher(headers.getOrDefault("content-type", ""));
            if (boundary.find()) {
                String[] pieces = body.split(Pattern.quote("--" + boundary.group(1)));
                for (int i = 1; i < pieces.length; ++i) {
                    if (pieces[i].startsWith("--")) break;
                    parts.add(new Mail(pieces[i].substring(2)));
                }
                content = new byte[0];
            } else {
                content = Base64.getMimeDecoder().decode(body.trim());
            }
        }

        private static Map<String, String> parseHeaders(String block) {
            Map<String, String> headers = new LinkedHashMap<>();
            String unfolded = block.replace("\r\n ", " ");
            for (String line : unfolded.split("\r\n")) {
                int colon = line.indexOf(':');
                headers.put(line.substring(0, colon).toLowerCase(Locale.ROOT), line.substring(colon + 1).trim());
            }
            return headers;
        }

        String subject() {
            String raw = headers.get("subject");
            Matcher words = Pattern.compile("=\\?UTF-8\\?B\\?([^?]*)\\?=").matcher(raw);
            StringBuilder decoded = new StringBuilder();
            boolean any = false;
            while (words.find()) {
                decoded.append(new String(Base64.getDecoder().decode(words.group(1)), StandardCharsets.UTF_8));
                any = true;
            }
            return any ? decoded.toString() : raw;
        }
    }

    public static void main(String[] args) {
        HostProbe.load();
        HostProbe.observeActionSheet();
        System.exit(new DesktopHostTest().run());
    }

    private static List<String> frameEvents() {
        HostProbe.runFrame();
        return Arrays.asList(HostProbe.takeActionSheetEvents());
    }

    /** The fake xdg-email on the test's PATH writes its arguments here, NUL-separated. */
    private static Path mailerLog() {
        return Path.of(System.getenv("PICNIC_FAKE_MAIL_LOG"));
    }

    private static List<String> awaitMailerArguments() throws Exception {
        for (int i = 0; i < 100 && !Files.exists(mailerLog()); ++i) Thread.sleep(50);
        if (!Files.exists(mailerLog())) return null;
        String[] pieces = Files.readString(mailerLog(), StandardCharsets.UTF_8).split("\u0000", -1);
        return Arrays.asList(pieces).subList(0, pieces.length - 1);  // each argument ends with a NUL
    }

    int run() {
        check.test("the storage path is the data folder's storage, made on first use", () -> {
            try (Run run = new Run(true, false)) {
                Path storage = run.dataDir.resolve("storage");
                check.isTrue(!Files.exists(storage), "absent before the first call");
                check.equal(storage.toString(), HostProbe.invoke("getSdCardPath"), "path");
                check.isTrue(Files.isDirectory(storage), "present after it");
                check.equal(List.of("host getSdCardPath"), run.desktop.traces, "trace");
            }
        });

        check.test("the device facts of a desktop", () -> {
            try (Run run = new Run(true, false)) {
                check.equal("true", HostProbe.invoke("isTabletAvailable"), "a desktop counts as a tablet");
                check.equal("1", HostProbe.invoke("densityScale"), "density");
                String network = HostProbe.invoke("checkNetworkAvailable");
                check.isTrue(network.equals("true") || network.equals("false"), "network answers: " + network);
                check.equal(List.of("host isTabletAvailable", "host densityScale", "host checkNetworkAvailable"),
                        run.desktop.traces, "traces");
            }
        });

        check.test("every host call writes its trace line with JSON string arguments", () -> {
            try (Run run = new Run(true, false)) {
                String[][] calls = {
                    {"sendEmail", "Hi", "Body"},
                    {"popAlertDialog", WORLD},
                    {"showMoreGame"},
                    {"rating"},
                    {"go2MarketDetail", "com.picnic.kitchen"},
                    {"contactUs"},
                    {"sendEmailAndAssetPic", "S", "B", "ui/btn_share.png"},
                    {"rateUs"},
                    {"showNewsBlast"},
                    {"endAnalytics"},
                    {"refreshDCIM", "/no/such.jpg"},
                    {"showActionSheetWithThree", "a\"b", "c\\d", "e\nf"},
                };
                for (String[] c : calls) HostProbe.invoke(c[0], Arrays.copyOfRange(c, 1, c.length));
                check.equal(List.of(
                        "host sendMailByIntent \"Hi\" \"Body\"",
                        "host popAlertDialog " + WORLD_JSON,
                        "host showMoreGame",
                        "host rating",
                        "host go2MarketDetail \"com.picnic.kitchen\"",
                        "host contactUs",
                        "host sendEmailAndAssetPic \"S\" \"B\" \"ui/btn_share.png\"",
                        "host rating",
                        "host newsBlast",
                        "host endSession",
                        "host refreshDCIM \"/no/such.jpg\"",
                        "host ShowActionSheetWithThree \"a\\\"b\" \"c\\\\d\" \"e\\nf\"",
                        "sheet"), run.desktop.traces, "trace lines");
                check.equal(List.of(), run.desktop.boxes, "no message box in a headless run");
            }
        });

        check.test("an e-mail with the photo is a MIME message in the outbox", () -> {
            try (Run run = new Run(true, false)) {
                Path photo = Files.createDirectories(run.dataDir.resolve("storage")).resolve("temp.png");
                byte[] pixels = new byte[5000];
                for (int i = 0; i < pixels.length; ++i) pixels[i] = (byte) (i * 7);
                Files.write(photo, pixels);
                String body = " <p><a href=‘https://example.org/app’>https://example.org/app</a></p>";
                Files.deleteIfExists(mailerLog());
                HostProbe.invoke("sendEmailAndFilePic", WORLD, body, photo.toString());

                List<Path> outbox = run.outbox();
                check.equal(1, outbox.size(), "one message in the outbox");
                Mail mail = new Mail(Files.readString(outbox.get(0), StandardCharsets.US_ASCII));
                check.equal(WORLD, mail.subject(), "subject");
                check.equal("1.0", mail.headers.get("mime-version"), "MIME version");
                check.isTrue(mail.headers.get("content-type").startsWith("multipart/mixed;"), "multipart/mixed");
                check.equal(2, mail.parts.size(), "text and attachment");
                if (mail.parts.size() == 2) {
                    Mail text = mail.parts.get(0);
                    Mail file = mail.parts.get(1);
                    check.equal("text/html; charset=UTF-8", text.headers.get("content-type"), "text type");
                    check.equal(body, new String(text.content, StandardCharsets.UTF_8), "text");
                    check.equal("image/png", file.headers.get("content-type"), "attachment type");
                    check.equal("attachment; filename=\"temp.png\"", file.headers.get("content-disposition"),
                            "attachment name");
                    check.isTrue(Arrays.equals(pixels, file.content), "attachment bytes");
                }
                check.equal(List.of("host sendEmailAndFilePic " + WORLD_JSON + " "
                        + HostServices.jsonString(body) + " " + HostServices.jsonString(photo.toString())),
                        run.desktop.traces, "trace");
                Thread.sleep(300);
                check.isTrue(!Files.exists(mailerLog()), "no mail program is started in a headless run");
            }
        });

        check.test("a packaged picture is attached only from inside the assets", () -> {
            try (Run run = new Run(true, false)) {
                Files.writeString(run.dataDir.resolve("secret.txt"), "not for mail");
                Files.createSymbolicLink(run.dataDir.resolve("assets/ui/out.png"), run.dataDir.resolve("secret.txt"));
                String[] outside = {run.dataDir.resolve("secret.txt").toString(), "../secret.txt",
                    "ui/../../secret.txt", "ui/out.png", "", "/etc/passwd"};
                for (String name : outside) {
                    check.equal(null, run.services.assetPath(name), "\"" + name + "\" is refused");
                }
                HostProbe.invoke("sendEmailAndAssetPic", "S", "B", "../secret.txt");
                HostProbe.invoke("sendEmailAndAssetPic", "S", "B", "ui/btn_share.png");
                List<Path> outbox = run.outbox();
                check.equal(2, outbox.size(), "both messages are written");
                int attached = 0;
                for (Path message : outbox) {
                    String text = Files.readString(message, StandardCharsets.US_ASCII);
                    check.isTrue(!text.contains("secret.txt"), "nothing from outside the assets is attached");
                    if (new Mail(text).parts.size() == 2) ++attached;
                }
                check.equal(1, attached, "the packaged picture is attached");
                check.equal(run.dataDir.resolve("assets/ui/btn_share.png").toAbsolutePath().normalize(),
                        run.services.assetPath("ui/./btn_share.png"), "a name inside the assets is served");
            }
        });

        check.test("at the window the e-mail is offered to xdg-email as plain arguments", () -> {
            try (Run run = new Run(false, false)) {
                Files.deleteIfExists(mailerLog());
                Path photo = run.dataDir.resolve("temp.png");
                Files.write(photo, new byte[] {1, 2, 3});
                String subject = "$(touch pwned); echo 'x' \"y\"";
                String body = "let's play together! \n";
                HostProbe.invoke("sendEmailAndFilePic", subject, body, photo.toString());
                check.equal(List.of("--subject", subject, "--body", body, "--attach", photo.toString()),
                        awaitMailerArguments(), "xdg-email arguments");
                check.isTrue(!Files.exists(Path.of("pwned")), "no shell ran the subject");
                check.equal(1, run.outbox().size(), "the message is in the outbox as well");
                Files.deleteIfExists(mailerLog());
            }
        });

        check.test("an unreadable attachment still leaves the message, without it", () -> {
            try (Run run = new Run(true, false)) {
                HostProbe.invoke("sendEmailAndFilePic", "S", "plain body", "/no/such/temp.png");
                List<Path> outbox = run.outbox();
                check.equal(1, outbox.size(), "one message");
                if (outbox.size() == 1) {
                    Mail mail = new Mail(Files.readString(outbox.get(0), StandardCharsets.US_ASCII));
                    check.equal(1, mail.parts.size(), "text only");
                    check.equal("text/plain; charset=UTF-8", mail.parts.get(0).headers.get("content-type"), "type");
                }
            }
        });

        check.test("alerts are boxes for a person at the window and log lines otherwise", () -> {
            String alert = "Your image was saved to your Camera Roll!";
            try (Run run = new Run(false, false)) {
                HostProbe.invoke("popAlertDialog", alert);
                check.equal(List.of(List.of("Picnic Kitchen", alert, "OK")), run.desktop.boxes, "window box");
            }
            for (boolean headless : new boolean[] {true, false}) {
                try (Run run = new Run(headless, true)) {
                    String stderr = HostProbe.stderrOf(() -> HostProbe.invoke("popAlertDialog", alert));
                    check.equal(List.of(), run.desktop.boxes, "no box when unattended (headless " + headless + ")");
                    check.hasLine(stderr, "host: " + alert, "logged (headless " + headless + ")");
                }
            }
        });

        check.test("at the window the sheet's first item answers 2, the second 1, cancel 0", () -> {
            int[][] cases = {{0, 2}, {1, 1}, {2, 0}, {-1, 0}};
            for (int[] c : cases) {
                try (Run run = new Run(false, false)) {
                    run.desktop.answers.push(c[0]);
                    HostProbe.invoke("showActionSheetWithTwo", "Save to Photos", "Send via E-mail");
                    check.equal(List.of(List.of("Picnic Kitchen", "Share your picture", "Save to Photos",
                            "Send via E-mail", "Cancel")), run.desktop.boxes, "the box");
                    check.equal(List.of("frame:" + c[1]), frameEvents(), "button " + c[0]);
                }
            }
        });

        check.test("an unattended sheet waits for the script's answer", () -> {
            try (Run run = new Run(true, true)) {
                HostProbe.invoke("showActionSheetWithTwo", "Save to Photos", "Send via E-mail");
                check.equal(List.of("host ShowActionSheetWithTow \"Save to Photos\" \"Send via E-mail\"", "sheet"),
                        run.desktop.traces, "trace");
                check.equal(List.of(), frameEvents(), "no answer by itself");
                HostServices.answerActionSheet(2);
                check.equal(List.of("frame:2"), frameEvents(), "the script's answer");
                String stderr = HostProbe.stderrOf(() -> HostServices.answerActionSheet(1));
                check.equal(List.of(), frameEvents(), "a second answer finds no open sheet");
                check.hasLine(stderr, "host: no action sheet is open; sheet 1 is ignored", "logged");
            }
        });

        check.test("JSON strings of the trace", () -> {
            String[][] cases = {
                {"plain", "\"plain\""},
                {"q\"b\\", "\"q\\\"b\\\\\""},
                {"tab\tnl\ncr\r", "\"tab\\tnl\\ncr\\r\""},
                {"\u0000\u001f", "\"\\u0000\\u001f\""},
                {"é日本", "\"é日本\""},
                {"😀", "\"\\ud83d\\ude00\""},
            };
            for (String[] c : cases) check.equal(c[1], HostServices.jsonString(c[0]), "json of " + c[0]);
        });

        return check.finish();
    }
}
