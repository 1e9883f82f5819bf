package com.common.standin;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;

/**
 * The scriptable side of the stand-ins. Every stand-in method records its call here (class,
 * method, JNI signature, arguments as text), in both behaviours. In the scripted behaviour a test
 * decides each answer, and which method throws, by key "Class.method"; and it fires each Java
 * event itself, on its own thread or on a worker thread. Tests reach these static methods through
 * JNI.
 */
public final class Script {
    private static final class Answer {
        String text;
        String[] strings;
        boolean isNull;
        String thrown;
    }

    private static final Map<String, Answer> answers = new HashMap<>();
    private static final List<String[]> calls = new ArrayList<>();

    private Script() {}

    // ---- What a test calls ------------------------------------------------------------------

    /**
     * Back to the scripted behaviour: forgets every answer and call, and hands fresh stand-in
     * objects to native code.
     */
    public static void reset() {
        restart(true);
    }

    /**
     * The phone behaviour, with fresh stand-in objects, the given storage path and asset root, and
     * interstitials that stay open for adMillis.
     */
    public static void usePhone(String storage, String assets, long adMillis) {
        System.setProperty("standin.storage", storage);
        System.setProperty("standin.assets", assets);
        System.setProperty("standin.adMillis", Long.toString(adMillis));
        restart(false);
    }

    private static void restart(boolean scripted) {
        Stage.useBehaviour(scripted);
        synchronized (Script.class) {
            answers.clear();
            calls.clear();
        }
        Stage.restart();
        clearCalls();
    }

    /** The answer of the method, as text ("true", "12", "1.5", a path). */
    public static synchronized void answer(String key, String value) {
        Answer answer = new Answer();
        answer.text = value;
        answers.put(key, answer);
    }

    /** The method answers null. */
    public static synchronized void answerNull(String key) {
        Answer answer = new Answer();
        answer.isNull = true;
        answers.put(key, answer);
    }

    /** The method answers these strings (a String[] or a list of strings). */
    public static synchronized void answerStrings(String key, String[] values) {
        Answer answer = new Answer();
        answer.strings = values.clone();
        answers.put(key, answer);
    }

    /** The method throws an IllegalStateException with the message after recording its call. */
    public static synchronized void throwFrom(String key, String message) {
        Answer answer = new Answer();
        answer.thrown = message;
        answers.put(key, answer);
    }

    public static synchronized int callCount() {
        return calls.size();
    }

    /** The call at the index: class, method, signature, then each argument as text. */
    public static synchronized String[] call(int index) {
        return calls.get(index).clone();
    }

    public static synchronized void clearCalls() {
        calls.clear();
    }

    /**
     * Fires a Java event, named "Class.nativeMethod" (see Stage.dispatch), with its arguments as
     * text. On a worker thread when asked; returns once the native entry has returned.
     */
    public static void fire(String event, String[] args, boolean fromWorkerThread) throws InterruptedException {
        if (!Stage.isEvent(event)) {
            throw new IllegalArgumentException("unknown event " + event);
        }
        String[] copy = args == null ? new String[0] : args.clone();
        Runnable delivery = () -> Stage.dispatch(event, copy);
        if (!fromWorkerThread) {
            delivery.run();
            return;
        }
        Thread worker = new Thread(delivery, "StandInEventThread");
        worker.start();
        worker.join();
    }

    // ---- What the stand-ins call -------------------------------------------------------------
    // The ...For readers give the scripted answer of a method, or the fallback when none was set.

    /** Records a call and throws when the test asked for it; answers the key of the method. */
    public static String enter(String className, String method, String signature, Object... args) {
        String key = className + "." + method;
        String thrown;
        synchronized (Script.class) {
            String[] record = new String[3 + args.length];
            record[0] = className;
            record[1] = method;
            record[2] = signature;
            for (int i = 0; i < args.length; ++i) {
                record[3 + i] = describe(args[i]);
            }
            calls.add(record);
            Answer answer = answers.get(key);
            thrown = answer == null ? null : answer.thrown;
        }
        if (thrown != null) {
            throw new IllegalStateException(thrown);
        }
        return key;
    }

    public static synchronized boolean booleanFor(String key, boolean fallback) {
        Answer answer = answers.get(key);
        return answer == null || answer.text == null ? fallback : Boolean.parseBoolean(answer.text);
    }

    public static synchronized int intFor(String key, int fallback) {
        Answer answer = answers.get(key);
        return answer == null || answer.text == null ? fallback : Integer.parseInt(answer.text);
    }

    public static synchronized float floatFor(String key, float fallback) {
        Answer answer = answers.get(key);
        return answer == null || answer.text == null ? fallback : Float.parseFloat(answer.text);
    }

    public static synchronized String textFor(String key, String fallback) {
        Answer answer = answers.get(key);
        if (answer == null) {
            return fallback;
        }
        return answer.isNull ? null : answer.text;
    }

    public static synchronized String[] stringsFor(String key, String[] fallback) {
        Answer answer = answers.get(key);
        if (answer == null) {
            return fallback;
        }
        return answer.isNull || answer.strings == null ? null : answer.strings.clone();
    }

    private static String describe(Object value) {
        if (value instanceof String[]) {
            return Arrays.toString((String[]) value);
        }
        if (value instanceof Map) {
            return new TreeMap<Object, Object>((Map<?, ?>) value).toString();
        }
        return String.valueOf(value);
    }
}
