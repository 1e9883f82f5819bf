package com.quillbranch.android_sunlitgardenpicnicfete;

import com.common.standin.Script;
import com.common.standin.Stage;

/**
 * Stand-in for the app's activity: loads the game library (standin.library) the way the app does
 * and brings up every stand-in, which hand their objects to native code.
 */
public class AppActivity {
    private static final String NAME = "AppActivity";
    private static AppActivity current;

    /** What the host calls once the JVM is up. */
    public static synchronized void launch() {
        if (current != null) {
            return;
        }
        String library = Stage.property("standin.library");
        if (!library.isEmpty()) {
            System.load(library);
        }
        current = new AppActivity();
        current.onCreate();
    }

    protected void onCreate() {
        Stage.start();
    }

    /** Opens the privacy page. */
    public static int OpenUrl() {
        String key = Script.enter(NAME, "OpenUrl", "()I");
        if (Stage.scripted()) {
            return Script.intFor(key, 0);
        }
        Stage.log("privacy page opened");
        return 1;
    }
}
