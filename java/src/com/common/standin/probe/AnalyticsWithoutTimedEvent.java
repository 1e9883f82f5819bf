package com.common.standin.probe;

import com.common.standin.Script;
import java.util.HashMap;

/**
 * Analytics without sendEvent(String, String, String, long) and without getDebugMode. A test hands
 * it to the analytics native init: the first missing method must not stop the lookup.
 */
public class AnalyticsWithoutTimedEvent {
    private static final String NAME = "AnalyticsWithoutTimedEvent";

    public void sendEvent(String event, String value) {
        Script.enter(NAME, "sendEvent", "(Ljava/lang/String;Ljava/lang/String;)V", event, value);
    }

    public void sendEvent(String event, HashMap<String, String> values) {
        Script.enter(NAME, "sendEvent", "(Ljava/lang/String;Ljava/util/HashMap;)V", event, values);
    }

    public void sendScreenEvent(String screen) {
        Script.enter(NAME, "sendScreenEvent", "(Ljava/lang/String;)V", screen);
    }

    public void setUserProperties(String key, String value) {
        Script.enter(NAME, "setUserProperties", "(Ljava/lang/String;Ljava/lang/String;)V", key, value);
    }

    public void setDebugMode(boolean debug) {
        Script.enter(NAME, "setDebugMode", "(Z)V", debug);
    }

    public void endSession() {
        Script.enter(NAME, "endSession", "()V");
    }
}
