/*
 * Drives the Java more-games object through method ids that init looks up once and keeps in
 * methods_. Java's nativeInit hands over the object; after that each request asks callEnv for an
 * environment, makes the call and logs a line when either step fails. Text and list answers are
 * copied into std::string values while scoped local references hold the Java objects. Download
 * notices travel the other way: the native entry posts a task, which counts the notice and fires
 * the slot.
 */
#include "Classes/platform/android/MoreGamesJNI.h"

#include "Classes/platform/android/JNIHelper.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

using engine::Log;
using engine::LogPriority;

bool MoreGamesJNI::init(JNIEnv* env, jobject object) {
    // Ids found for an earlier object are cleared first, so a failed attach leaves them null
    // instead of stale.
    methods_ = {};
    if (!attach(env, object, "get NewsBlast class Failed!", "Cache Java Obj Failed!")) {
        return false;
    }
    constexpr const char* kString = "()Ljava/lang/String;";
    // Each descriptor has to match the Java method exactly, and the calls below have to match the
    // descriptor: show is (I, HashMap) returning void, so it is called with an int and then an
    // object.
    return lookupInOrder(
        env, {
                 {&methods_.init, "init", "()V", "get Method init Failed!"},
                 {&methods_.refreshIcons, "refreshIcons", "()V", "get Method refreshIcons Failed!"},
                 {&methods_.show, "show", "(ILjava/util/HashMap;)V", "get Method show Failed!"},
                 {&methods_.getIconsPath, "getIconsPath", "()Ljava/util/ArrayList;",
                  "get Method getLocalPath Failed!"},
                 {&methods_.getButtonImagePath, "getButtonImagePath", kString,
                  "get Method getButtonImagePath Failed!"},
                 {&methods_.getDefaultAppIconPath, "getDefaultAppIconPath", kString,
                  "get Method getDefaultAppIconPath Failed!"},
                 {&methods_.getFirstAppIconPath, "getFirstAppIconPath", kString,
                  "get Method getFirstAppIconPath Failed!"},
                 {&methods_.getSmallButtonImagePath, "getSmallButtonImagePath", kString,
                  "get Method getSmallButtonImagePath Failed!"},
             });
}

void MoreGamesJNI::initJava() {
    JNIEnv* env = callEnv(methods_.init);
    if (!env || !callVoid(env, methods_.init)) {
        log("MoreGamesJNI::init() failed!");
    }
}

void MoreGamesJNI::refreshIcons() {
    JNIEnv* env = callEnv(methods_.refreshIcons);
    if (!env || !callVoid(env, methods_.refreshIcons)) {
        log("MoreGamesJNI::refreshIcons() failed!");
    }
}

void MoreGamesJNI::show(int animationType, const std::map<std::string, std::string>* values) {
    static const std::map<std::string, std::string> kNoValues;
    JNIEnv* env = callEnv(methods_.show);
    JavaLocalRef map;
    if (env) {
        // A null pointer still produces a map for Java, built from the empty static one, so Java
        // is not handed a null map.
        map = JNIHelper::newHashMap(env, values ? *values : kNoValues);
    }
    // The reference is null both without an environment and when no map was made, so one check
    // covers both cases.
    if (!map) {
        log("MoreGamesJNI::show() failed!");
        return;
    }
    if (!callVoid(env, methods_.show, {JNIHelper::intArg(animationType), JNIHelper::objectArg(map.get())})) {
        log("MoreGamesJNI::show() failed!");
    }
}

std::vector<std::string> MoreGamesJNI::getIconsPath() {
    std::vector<std::string> paths;
    JNIEnv* env = callEnv(methods_.getIconsPath);
    // Two kinds of absence are kept apart: an empty optional means the call did not succeed and is
    // logged, while a held null reference means Java answered null and gives an empty list without
    // a log line.
    std::optional<JavaLocalRef> list;
    if (env) {
        list = callObject(env, methods_.getIconsPath);
    }
    if (!list) {
        log("MoreGamesJNI::getIconsPath() failed!");
        return paths;
    }
    if (!*list) {
        return paths;
    }
    JavaLocalRef listClass(env, JNIHelper::findClass(env, "java/util/ArrayList"));
    jmethodID size = JNIHelper::findMethod(env, listClass.as<jclass>(), "size", "()I");
    jmethodID get = JNIHelper::findMethod(env, listClass.as<jclass>(), "get", "(I)Ljava/lang/Object;");
    if (!size || !get) {
        return paths;
    }
    const jint count = env->CallIntMethod(list->get(), size);
    // A pending Java exception has to be cleared before further JNI calls, and the count it left
    // behind is not usable.
    if (JNIHelper::clearException(env)) {
        return paths;
    }
    for (jint i = 0; i < count; ++i) {
        JavaLocalRef element(env, env->CallObjectMethod(list->get(), get, i));
        // An exception or a null element ends the loop but keeps what was read: with five elements
        // and a null at index 2, two paths are returned.
        if (JNIHelper::clearException(env) || !element) {
            break;
        }
        paths.push_back(JNIHelper::toString(env, element.as<jstring>()));
        Log::print(LogPriority::Error, "from jni", "----+++---%s", paths.back().c_str());
    }
    return paths;
}

// Shared body of the four single-path getters. A failed call and a null answer log different
// lines, yet both return an empty string, so the caller cannot tell them apart.
std::string MoreGamesJNI::callStringMethod(const StringMethod& method) {
    JNIEnv* env = callEnv(method.id);
    std::optional<JavaLocalRef> answer;
    if (env) {
        answer = callObject(env, method.id);
    }
    if (!answer) {
        log(method.missingLine);
        return {};
    }
    if (!*answer) {
        log(method.nullLine);
        return {};
    }
    std::string path = JNIHelper::toString(env, answer->as<jstring>());
    Log::print(LogPriority::Error, "from jni", "----+++---%s", path.c_str());
    return path;
}

std::string MoreGamesJNI::getButtonImagePath() {
    return callStringMethod({methods_.getButtonImagePath, "get Method getButtonImagePath Failed!",
                             "Method getButtonImagePath return NULL!"});
}

std::string MoreGamesJNI::getSmallButtonImagePath() {
    return callStringMethod({methods_.getSmallButtonImagePath, "get Method getSmallButtonImagePath Failed!",
                             "Method getSmallButtonImagePath return NULL!"});
}

std::string MoreGamesJNI::getFirstAppIconPath() {
    return callStringMethod({methods_.getFirstAppIconPath, "get getFirstAppIconPath Failed!",
                             "Method getFirstAppIconPath return NULL!"});
}

std::string MoreGamesJNI::getDefaultAppIconPath() {
    return callStringMethod({methods_.getDefaultAppIconPath, "get Method getDefaultAppIconPath Failed!",
                             "Method getDefaultAppIconPath return NULL!"});
}

void MoreGamesJNI::handleIconsDownloaded() {
    log("----------->MoreGamesJNI::onDownloadImagesFinished()");
    // Counted before the slot fires, so a listener that reads getDownloadNoticeCount finds the
    // current notice included.
    ++downloadNotices_;
    onDownloadImagesFinished();
}

extern "C" JNIEXPORT void JNICALL Java_com_common_android_moregame_MoreGamesJni_nativeInit(JNIEnv* env,
                                                                                           jobject thiz) {
    MoreGamesJNI::getInstance()->init(env, thiz);
}

// May come on any thread; the game hears it on the main thread at the next frame.
extern "C" JNIEXPORT void JNICALL
Java_com_common_android_moregame_MoreGamesJni_nativeMoreGamesIconDownloaded(JNIEnv*, jobject) {
    // The task captures nothing and fetches the singleton when it runs, so no JNIEnv or object
    // reference crosses threads.
    engine::MainThreadQueue::instance().post([] { MoreGamesJNI::getInstance()->handleIconsDownloaded(); });
}
