package com.picnic.hosttest;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/** What the test hosts were asked, and what they answer. Generated hosts call into it. */
public final class HostRecord {
    private HostRecord() {}

    /** One call that reached a host object. */
    public static final class Call {
        public final Object host;
        public final String method;
        public final List<String> args;
        public final String thread;

        Call(Object host, String method, String[] args) {
            this.host = host;
            this.method = method;
            this.args = Arrays.asList(args);
            this.thread = Thread.currentThread().getName();
        }

        @Override
        public String toString() {
            return method + args;
        }
    }

    private static final List<Call> calls = new ArrayList<>();

    public static volatile String sdCardPath = "";
    public static volatile boolean network;
    public static volatile boolean tablet;
    public static volatile float density;
    /** The host method that throws instead of answering; null for none. */
    public static volatile String throwFrom;

    public static synchronized void record(Object host, String method, String... args) {
        calls.add(new Call(host, method, args));
        if (method.equals(throwFrom)) throw new IllegalStateException("host failure in " + method);
    }

    /** The calls since the last take. */
    public static synchronized List<Call> take() {
        List<Call> taken = new ArrayList<>(calls);
        calls.clear();
        return taken;
    }

    public static void reset() {
        take();
        sdCardPath = "";
        network = false;
        tablet = false;
        density = 0;
        throwFrom = null;
    }
}
