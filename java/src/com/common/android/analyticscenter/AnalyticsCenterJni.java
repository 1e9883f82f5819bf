package com.common.android.analyticscenter;

import com.common.standin.Script;
import com.common.standin.Stage;
import java.util.HashMap;

/** Stand-in for analytics: the phone logs every report. */
public class AnalyticsCenterJni {
    private static final String NAME = "AnalyticsCenterJni";
    private boolean debugMode;

    public native void nativeInit();

    public void sendEvent(String event, String value) {
        Script.enter(NAME, "sendEvent", "(Ljava/lang/String;Ljava/lang/String;)V", event, value);
        report("event " + event + " = " + value);
    }

    public void sendEvent(String event, HashMap<String, String> values) {
        Script.enter(NAME, "sendEvent", "(Ljava/lang/String;Ljava/util/HashMap;)V", event, values);
        report("event " + event + " " + values);
    }

    public void sendEvent(String category, String action, String label, long value) {
        Script.enter(NAME, "sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;J)V", category,
                action, label, value);
        report("event " + category + "/" + action + "/" + label + " = " + value);
    }

    public void sendScreenEvent(String screen) {
        Script.enter(NAME, "sendScreenEvent", "(Ljava/lang/String;)V", screen);
        report("screen " + screen);
    }

    public void setUserProperties(String key, String value) {
        Script.enter(NAME, "setUserProperties", "(Ljava/lang/String;Ljava/lang/String;)V", key, value);
        report("user property " + key + " = " + value);
    }

    public void setDebugMode(boolean debug) {
        Script.enter(NAME, "setDebugMode", "(Z)V", debug);
        debugMode = debug;
    }

    public void endSession() {
        Script.enter(NAME, "endSession", "()V");
        report("session ended");
    }

    public boolean getDebugMode() {
        String key = Script.enter(NAME, "getDebugMode", "()Z");
        return Stage.scripted() ? Script.booleanFor(key, false) : debugMode;
    }

    private static void report(String line) {
        if (!Stage.scripted()) {
            Stage.log("analytics: " + line);
        }
    }
}
