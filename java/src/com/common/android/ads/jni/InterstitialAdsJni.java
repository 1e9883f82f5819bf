package com.common.android.ads.jni;

import com.common.android.system.SystemFunction;
import com.common.standin.Script;
import com.common.standin.Stage;

/** Stand-in for interstitials: on the phone one loads, opens when shown and closes a while later. */
public class InterstitialAdsJni {
    private static final String NAME = "InterstitialAdsJni";
    private volatile boolean loaded;

    public native void nativeInit();
    public native void nativeOnInterstitialLoaded();
    public native void nativeOnInterstitialFailed(String message);
    public native void nativeOnInterstitialClicked();
    public native void nativeOnInterstitialCollapsed();
    public native void nativeOnInterstitialExpanded();

    public boolean show() {
        String key = Script.enter(NAME, "show", "()Z");
        if (Stage.scripted()) {
            return Script.booleanFor(key, false);
        }
        if (!loaded) {
            Stage.log("interstitial not loaded yet");
            return false;
        }
        loaded = false;
        Stage.log("interstitial shown");
        SystemFunction.noteInAppActivity();
        Stage.later(0, this::nativeOnInterstitialExpanded);
        Stage.later(Stage.adMillis(), () -> {
            Stage.log("interstitial closed");
            nativeOnInterstitialCollapsed();
            startLoading();
        });
        return true;
    }

    /** Phone behaviour: the next ad is ready a little later. */
    public void startLoading() {
        Stage.later(Math.max(1, Stage.adMillis() / 3), () -> {
            loaded = true;
            nativeOnInterstitialLoaded();
        });
    }
}
