package com.common.android.newsblast;

import com.common.standin.Script;
import com.common.standin.Stage;

/** Stand-in for the news blast: the phone logs it. */
public class NewsBlast {
    private static final String NAME = "NewsBlast";

    public native void nativeInit();
    public native void nativeDestroy();

    public void doNewsBlast_always() {
        Script.enter(NAME, "doNewsBlast_always", "()V");
        if (!Stage.scripted()) {
            Stage.log("news blast");
        }
    }
}
