package com.common.android.ads.jni;

import com.common.standin.Script;
import com.common.standin.Stage;

/** Stand-in for the banner: on the phone it loads a while after being shown. */
public class BannerAdsJni {
    private static final String NAME = "BannerAdsJni";
    private int layout = -1;

    public native void nativeInit();
    public native void nativeOnBannerLoaded();
    public native void nativeOnBannerFailed(String message);
    public native void nativeOnBannerClicked();
    public native void nativeOnBannerCollapsed();
    public native void nativeOnBannerExpanded();

    public void show() {
        Script.enter(NAME, "show", "()V");
        if (!Stage.scripted()) {
            Stage.log("banner shown");
            Stage.later(200, this::nativeOnBannerLoaded);
        }
    }

    public void remove() {
        Script.enter(NAME, "remove", "()V");
        if (!Stage.scripted()) {
            Stage.log("banner removed");
        }
    }

    public void setLayout(int code) {
        Script.enter(NAME, "setLayout", "(I)V", code);
        // The layout is sent every few frames; the phone logs only changes.
        if (!Stage.scripted() && code != layout) {
            Stage.log("banner layout " + code);
        }
        layout = code;
    }

    public int getAdViewWidth() {
        String key = Script.enter(NAME, "getAdViewWidth", "()I");
        return Stage.scripted() ? Script.intFor(key, 0) : 640;
    }

    public int getAdViewHeight() {
        String key = Script.enter(NAME, "getAdViewHeight", "()I");
        return Stage.scripted() ? Script.intFor(key, 0) : 100;
    }
}
