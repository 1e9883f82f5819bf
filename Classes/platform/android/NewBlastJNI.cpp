/*
 * Forwards a single request to the Java object that nativeInit attaches; doNewsBlast logs a
 * failure when there is no environment or the call does not succeed.
 */
#include "Classes/platform/android/NewBlastJNI.h"

bool NewBlastJNI::init(JNIEnv* env, jobject object) {
    methods_ = {};
    if (!attach(env, object, "get NewsBlast class Failed!", "Cache Java Obj Failed!")) {
        return false;
    }
    // The Java method carries the suffix _always that the C++ name lacks; this string has to
    // follow the Java name exactly.
    return lookupInOrder(
        env, {{&methods_.doNewsBlast, "doNewsBlast_always", "()V", "get MethodDoNewBlast id Failed!"}});
}

void NewBlastJNI::doNewsBlast() {
    JNIEnv* env = callEnv(methods_.doNewsBlast);
    if (!env || !callVoid(env, methods_.doNewsBlast)) {
        log("NewBlastJNI::doNewsBlast() failed!");
    }
}

extern "C" JNIEXPORT void JNICALL Java_com_common_android_newsblast_NewsBlast_nativeInit(JNIEnv* env,
                                                                                         jobject thiz) {
    NewBlastJNI::getInstance()->init(env, thiz);
}

extern "C" JNIEXPORT void JNICALL Java_com_common_android_newsblast_NewsBlast_nativeDestroy(JNIEnv*,
                                                                                            jobject) {
    NewBlastJNI::destroyInstance();
}
