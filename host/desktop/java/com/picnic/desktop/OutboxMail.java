package com.picnic.desktop;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.time.ZonedDateTime;
import java.time.format.DateTimeFormatter;
import java.util.Base64;
import java.util.Locale;
import java.util.UUID;
import java.util.regex.Pattern;

/**
 * An e-mail the game asked to send, written as a standard MIME message (RFC 5322 with
 * multipart/mixed): one text part, and the picture as a base64 attachment that keeps its file
 * name and type. Any mail program can open the file; nothing is sent from here.
 *
 * <p>The message is written to a temporary file in the outbox and then renamed, so the outbox
 * only ever holds whole messages. File names are the local time to the millisecond, with a
 * counter when two messages share one.
 *
 * <pre>
 *   Path eml = OutboxMail.write(outbox, "Look!", "My picnic", Path.of("/tmp/temp.png"), ZonedDateTime.now());
 * </pre>
 */
public final class OutboxMail {
    private static final String CRLF = "\r\n";
    private static final DateTimeFormatter FILE_TIME = DateTimeFormatter.ofPattern("yyyyMMdd-HHmmss-SSS");
    private static final Pattern HTML = Pattern.compile("<\\s*(p|a|br|div)\\b", Pattern.CASE_INSENSITIVE);
    // Each encoded word of a header stays under the 75-character limit.
    private static final int WORD_BYTES = 45;

    private OutboxMail() {}

    /** Writes the message (attachment may be null) and returns the path of the .eml file. */
    public static Path write(Path outbox, String subject, String body, Path attachment, ZonedDateTime when)
            throws IOException {
        byte[] message = compose(subject, body, attachment, when);
        Files.createDirectories(outbox);
        String stem = when.format(FILE_TIME);
        Path target = outbox.resolve(stem + ".eml");
        for (int n = 2; Files.exists(target); ++n) target = outbox.resolve(stem + "-" + n + ".eml");
        Path partial = outbox.resolve("." + target.getFileName() + ".part");
        Files.write(partial, message);
        Files.move(partial, target, StandardCopyOption.ATOMIC_MOVE);
        return target;
    }

    static byte[] compose(String subject, String body, Path attachment, ZonedDateTime when) throws IOException {
        String boundary = "picnic-" + UUID.randomUUID();
        StringBuilder mail = new StringBuilder();
        mail.append("Date: ").append(when.format(DateTimeFormatter.RFC_1123_DATE_TIME)).append(CRLF);
        mail.append("Subject: ").append(encodeHeader(subject == null ? "" : subject)).append(CRLF);
        mail.append("MIME-Version: 1.0").append(CRLF);
        mail.append("X-Unsent: 1").append(CRLF);  // mail programs open it as a draft to send
        mail.append("Content-Type: multipart/mixed; boundary=\"").append(boundary).append('"').append(CRLF);
        mail.append(CRLF);
        mail.append("This is a message in MIME format.").append(CRLF);

        String text = body == null ? "" : body;
        String textType = HTML.matcher(text).find() ? "text/html" : "text/plain";
        mail.append("--").append(boundary).append(CRLF);
        mail.append("Content-Type: ").append(textType).append("; charset=UTF-8").append(CRLF);
        mail.append("Content-Transfer-Encoding: base64").append(CRLF).append(CRLF);
        mail.append(base64Lines(text.getBytes(StandardCharsets.UTF_8)));

        if (attachment != null) {
            String name = attachment.getFileName().toString();
            mail.append("--").append(boundary).append(CRLF);
            mail.append("Content-Type: ").append(contentType(name)).append(CRLF);
            mail.append("Content-Transfer-Encoding: base64").append(CRLF);
            mail.append("Content-Disposition: attachment; ").append(fileNameParameter(name)).append(CRLF);
            mail.append(CRLF);
            mail.append(base64Lines(Files.readAllBytes(attachment)));
        }
        mail.append("--").append(boundary).append("--").append(CRLF);

        return mail.toString().getBytes(StandardCharsets.US_ASCII);
    }

    static String contentType(String fileName) {
        String lower = fileName.toLowerCase(Locale.ROOT);
        if (lower.endsWith(".png")) return "image/png";
        if (lower.endsWith(".jpg") || lower.endsWith(".jpeg")) return "image/jpeg";
        if (lower.endsWith(".gif")) return "image/gif";
        return "application/octet-stream";
    }

    private static String base64Lines(byte[] data) {
        String lines = Base64.getMimeEncoder(76, CRLF.getBytes(StandardCharsets.US_ASCII)).encodeToString(data);
        return lines.isEmpty() ? "" : lines + CRLF;
    }

    private static boolean isPlainAscii(String text) {
        for (int i = 0; i < text.length(); ++i) {
            char c = text.charAt(i);
            if (c < 0x20 || c > 0x7E) return false;
        }
        return true;
    }

    /** Plain printable ASCII as it is; anything else as UTF-8 encoded words, folded. */
    static String encodeHeader(String value) {
        if (isPlainAscii(value) && !value.contains("=?")) return value;
        StringBuilder out = new StringBuilder();
        int start = 0;
        while (start < value.length()) {
            int end = start;
            int bytes = 0;
            while (end < value.length()) {
                int cp = value.codePointAt(end);
                int size = new String(Character.toChars(cp)).getBytes(StandardCharsets.UTF_8).length;
                if (bytes + size > WORD_BYTES && end > start) break;
                bytes += size;
                end += Character.charCount(cp);
            }
            if (out.length() > 0) out.append(CRLF).append(' ');
            byte[] word = value.substring(start, end).getBytes(StandardCharsets.UTF_8);
            out.append("=?UTF-8?B?").append(Base64.getEncoder().encodeToString(word)).append("?=");
            start = end;
        }
        return out.toString();
    }

    /** filename="x" for plain names; the RFC 2231 form for anything else. */
    static String fileNameParameter(String name) {
        if (isPlainAscii(name) && name.indexOf('"') < 0 && name.indexOf('\\') < 0) {
            return "filename=\"" + name + "\"";
        }
        StringBuilder out = new StringBuilder("filename*=UTF-8''");
        for (byte b : name.getBytes(StandardCharsets.UTF_8)) {
            int v = b & 0xFF;
            boolean plain = (v >= 'a' && v <= 'z') || (v >= 'A' && v <= 'Z') || (v >= '0' && v <= '9')
                    || v == '.' || v == '-' || v == '_';
            if (plain) out.append((char) v);
            else out.append('%').append(String.format("%02X", v));
        }
        return out.toString();
    }
}
