package com.common.android.permission;

import com.common.standin.Script;
import com.common.standin.Stage;

/** Stand-in for runtime permissions: the phone grants every request a moment later. */
public class PermissionJNI {
    private static final String NAME = "PermissionJNI";

    public native void nativeInit();
    public native void nativeNotifyGranted(int requestCode, boolean granted);

    public void requestRuntimePermissions(int requestCode, long permissions) {
        Script.enter(NAME, "requestRuntimePermissions", "(IJ)V", requestCode, permissions);
        if (!Stage.scripted()) {
            Stage.log("permissions " + permissions + " granted for request " + requestCode);
            Stage.later(100, () -> nativeNotifyGranted(requestCode, true));
        }
    }
}
