package com.common.jni;

import com.common.standin.Script;
import com.common.standin.Stage;

/** Stand-in for the request/answer helper: requests come in through accpetData and static methods. */
public class AndroidAgent {
    private static final String NAME = "AndroidAgent";

    public native void nativeInit();
    public native void nativeDestroy();
    public native void callBack(int code, String[] values);

    public String[] accpetData(String target, String method, String[] parameters) {
        String key = Script.enter(NAME, "accpetData",
                "(Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;)[Ljava/lang/String;", target, method,
                parameters);
        if (Stage.scripted()) {
            return Script.stringsFor(key, null);
        }
        Stage.log("request " + target + "." + method);
        return null;
    }

    /** The static request the system functions send. */
    public static String[] setMultipleTouchEnabled(String[] parameters) {
        String key = Script.enter(NAME, "setMultipleTouchEnabled", "([Ljava/lang/String;)[Ljava/lang/String;",
                (Object) parameters);
        if (Stage.scripted()) {
            return Script.stringsFor(key, null);
        }
        Stage.log("multiple touch " + (parameters.length > 0 && "1".equals(parameters[0]) ? "on" : "off"));
        return null;
    }
}
