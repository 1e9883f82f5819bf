package com.common.android.system;

import com.common.standin.Script;
import com.common.standin.Stage;
import java.io.File;
import java.util.concurrent.atomic.AtomicBoolean;

/**
 * Stand-in for the system functions. On the phone: alerts, toasts and rating are logged, the
 * storage path is standin.storage, and listAssetFiles counts the files of a folder of the asset
 * root standin.assets.
 */
public class SystemFunction {
    private static final String NAME = "SystemFunction";
    private static final AtomicBoolean inAppActivity = new AtomicBoolean(false);

    public native void nativeInit();
    public native void nativeDestroy();
    public native void nativeNotifyNetworkIsReady();

    /** An activity of the app itself (an interstitial) covered the game. */
    public static void noteInAppActivity() {
        inAppActivity.set(true);
    }

    public void popAlertDialog(String text) {
        Script.enter(NAME, "popAlertDialog", "(Ljava/lang/String;)V", text);
        show("alert: " + text);
    }

    public void makeToast(String text) {
        Script.enter(NAME, "makeToast", "(Ljava/lang/String;)V", text);
        show("toast: " + text);
    }

    public void refreshDCIM(String path) {
        Script.enter(NAME, "refreshDCIM", "(Ljava/lang/String;)V", path);
        show("gallery refreshed: " + path);
    }

    public int listAssetFiles(String directory) {
        String key = Script.enter(NAME, "listAssetFiles", "(Ljava/lang/String;)I", directory);
        return Stage.scripted() ? Script.intFor(key, 0) : countAssetFiles(directory);
    }

    public String getSdCardPath() {
        String key = Script.enter(NAME, "getSdCardPath", "()Ljava/lang/String;");
        if (Stage.scripted()) {
            return Script.textFor(key, null);
        }
        String storage = Stage.property("standin.storage");
        if (storage.isEmpty()) {
            return null;
        }
        new File(storage).mkdirs();
        return storage;
    }

    public boolean checkNetworkAvailable() {
        String key = Script.enter(NAME, "checkNetworkAvailable", "()Z");
        return Stage.scripted() ? Script.booleanFor(key, false) : true;
    }

    public boolean isTablet() {
        String key = Script.enter(NAME, "isTablet", "()Z");
        return Stage.scripted() ? Script.booleanFor(key, false) : false;
    }

    public float densityScale() {
        String key = Script.enter(NAME, "densityScale", "()F");
        return Stage.scripted() ? Script.floatFor(key, 0.0f) : 2.0f;
    }

    public void rateUs() {
        Script.enter(NAME, "rateUs", "()V");
        show("rate us opened");
    }

    public void sendMailByIntent(String subject, String body) {
        Script.enter(NAME, "sendMailByIntent", "(Ljava/lang/String;Ljava/lang/String;)V", subject, body);
        show("mail: " + subject);
    }

    public void sendEmailAndFilePic(String subject, String message, String file) {
        Script.enter(NAME, "sendEmailAndFilePic", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                subject, message, file);
        show("mail with picture: " + subject + " " + file);
    }

    public void endSession() {
        Script.enter(NAME, "endSession", "()V");
        show("session ended");
    }

    public boolean isRate() {
        String key = Script.enter(NAME, "isRate", "()Z");
        return Stage.scripted() ? Script.booleanFor(key, false) : false;
    }

    public boolean isNetworkIsReady() {
        String key = Script.enter(NAME, "isNetworkIsReady", "()Z");
        return Stage.scripted() ? Script.booleanFor(key, false) : true;
    }

    public void showNetworkAlertDialog() {
        Script.enter(NAME, "showNetworkAlertDialog", "()V");
        show("network alert");
    }

    /** On the phone: true once after an interstitial covered the game. */
    public boolean isResumedFromInAppActivity() {
        String key = Script.enter(NAME, "isResumedFromInAppActivity", "()Z");
        return Stage.scripted() ? Script.booleanFor(key, false) : inAppActivity.getAndSet(false);
    }

    public void showLoadingView() {
        Script.enter(NAME, "showLoadingView", "()V");
        show("loading view shown");
    }

    public void closeLoadingView() {
        Script.enter(NAME, "closeLoadingView", "()V");
        show("loading view closed");
    }

    private static void show(String line) {
        if (!Stage.scripted()) {
            Stage.log(line);
        }
    }

    /** Files directly in the folder, found as the engine finds files: under the root, then under content/. */
    private static int countAssetFiles(String directory) {
        String root = Stage.property("standin.assets");
        for (String candidate : new String[] {directory, "content/" + directory}) {
            File folder = new File(root, candidate);
            File[] files = folder.listFiles(File::isFile);
            if (files != null) {
                return files.length;
            }
        }
        return 0;
    }
}
