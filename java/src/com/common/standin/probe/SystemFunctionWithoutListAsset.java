package com.common.standin.probe;

import com.common.standin.Script;

/**
 * Has the first three system functions only. A test hands it to the system-function native init to
 * see the lookup stop at the first missing method.
 */
public class SystemFunctionWithoutListAsset {
    private static final String NAME = "SystemFunctionWithoutListAsset";

    public void popAlertDialog(String text) {
        Script.enter(NAME, "popAlertDialog", "(Ljava/lang/String;)V", text);
    }

    public void makeToast(String text) {
        Script.enter(NAME, "makeToast", "(Ljava/lang/String;)V", text);
    }

    public void refreshDCIM(String path) {
        Script.enter(NAME, "refreshDCIM", "(Ljava/lang/String;)V", path);
    }
}
