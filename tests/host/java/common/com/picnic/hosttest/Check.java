package com.picnic.hosttest;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.Objects;
import java.util.stream.Stream;

/**
 * A minimal test runner: named tests, expectations that record failures and carry on, and an
 * exit status for CTest.
 */
public final class Check {
    private final List<String> failures = new ArrayList<>();
    private String current = "";
    private int run;

    public interface Body {
        void run() throws Exception;
    }

    public void test(String name, Body body) {
        current = name;
        int before = failures.size();
        ++run;
        try {
            body.run();
        } catch (Throwable t) {
            fail("threw " + t);
            t.printStackTrace();
        }
        System.out.println((failures.size() == before ? "[  OK  ] " : "[ FAIL ] ") + name);
    }

    public void fail(String what) {
        failures.add(current + ": " + what);
        System.out.println("    " + what);
    }

    public void isTrue(boolean condition, String what) {
        if (!condition) fail(what);
    }

    public void equal(Object expected, Object actual, String what) {
        if (!Objects.equals(expected, actual)) fail(what + ": expected <" + expected + "> but was <" + actual + ">");
    }

    /** Every line of {@code text} equal to {@code line}. */
    public static long count(String text, String line) {
        return text.lines().filter(line::equals).count();
    }

    public void hasLine(String text, String line, String what) {
        if (count(text, line) == 0) fail(what + ": no line <" + line + "> in:\n" + text);
    }

    /** Removes a temporary folder and everything in it. */
    public static void deleteTree(Path root) {
        try (Stream<Path> paths = Files.walk(root)) {
            paths.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        } catch (IOException e) {
            System.err.println("cannot remove " + root + ": " + e.getMessage());
        }
    }

    public int finish() {
        System.out.println(run + " tests, " + failures.size() + " failed expectations");
        return failures.isEmpty() ? 0 : 1;
    }
}
