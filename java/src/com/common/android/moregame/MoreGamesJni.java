package com.common.android.moregame;

import com.common.standin.Script;
import com.common.standin.Stage;
import java.io.File;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;

/**
 * Stand-in for the more-games panel. The phone serves the pictures found under moregames/ of the
 * asset root (button.png, button_small.png and the icons in moregames/icon/) and tells native code
 * that its icons are downloaded a moment after init.
 */
public class MoreGamesJni {
    private static final String NAME = "MoreGamesJni";

    public native void nativeInit();
    public native void nativeMoreGamesIconDownloaded();

    public void init() {
        Script.enter(NAME, "init", "()V");
        if (!Stage.scripted()) {
            Stage.later(300, this::nativeMoreGamesIconDownloaded);
        }
    }

    public void refreshIcons() {
        Script.enter(NAME, "refreshIcons", "()V");
    }

    public void show(int animationType, HashMap<String, String> values) {
        Script.enter(NAME, "show", "(ILjava/util/HashMap;)V", animationType, values);
        if (!Stage.scripted()) {
            Stage.log("more games panel, animation " + animationType);
        }
    }

    public ArrayList<String> getIconsPath() {
        String key = Script.enter(NAME, "getIconsPath", "()Ljava/util/ArrayList;");
        if (Stage.scripted()) {
            String[] icons = Script.stringsFor(key, new String[0]);
            return icons == null ? null : new ArrayList<>(Arrays.asList(icons));
        }
        return phoneIcons();
    }

    public String getButtonImagePath() {
        String key = Script.enter(NAME, "getButtonImagePath", "()Ljava/lang/String;");
        return Stage.scripted() ? Script.textFor(key, null) : picture("moregames/button.png");
    }

    public String getDefaultAppIconPath() {
        String key = Script.enter(NAME, "getDefaultAppIconPath", "()Ljava/lang/String;");
        return Stage.scripted() ? Script.textFor(key, null) : firstIcon();
    }

    public String getFirstAppIconPath() {
        String key = Script.enter(NAME, "getFirstAppIconPath", "()Ljava/lang/String;");
        return Stage.scripted() ? Script.textFor(key, null) : firstIcon();
    }

    public String getSmallButtonImagePath() {
        String key = Script.enter(NAME, "getSmallButtonImagePath", "()Ljava/lang/String;");
        return Stage.scripted() ? Script.textFor(key, null) : picture("moregames/button_small.png");
    }

    private static String picture(String path) {
        File file = new File(Stage.property("standin.assets"), path);
        return file.isFile() ? file.getPath() : null;
    }

    private static ArrayList<String> phoneIcons() {
        File[] files = new File(Stage.property("standin.assets"), "moregames/icon").listFiles(File::isFile);
        ArrayList<String> icons = new ArrayList<>();
        if (files != null) {
            Arrays.sort(files);
            for (File file : files) {
                icons.add(file.getPath());
            }
        }
        return icons;
    }

    private static String firstIcon() {
        ArrayList<String> icons = phoneIcons();
        return icons.isEmpty() ? null : icons.get(0);
    }
}
