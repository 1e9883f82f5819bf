/*
 * Gives the game access to device functions of a Java object, such as dialogs, mail and network
 * state. nativeInit attaches the object and fills methods_; each request then gets an environment
 * from callEnv, wraps its strings in scoped local references, makes the call, and on failure logs
 * a line and returns a fallback. Simple void and boolean requests share callVoidOrFail and
 * callBooleanOr. nativeDestroy deletes the singleton with its ids, so nativeInit has to run again
 * before requests reach Java. The network-ready notice bypasses the bridge and goes through the
 * main-thread queue to TVKInternalLibManager.
 */
#include "Classes/platform/android/SystemFunctionJNI.h"

#include "Classes/platform/android/JNIHelper.h"
#include "Classes/platform/android/SourceFileName.h"
#include "Classes/platform/android/TVKInternalLibManager.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

using engine::Log;
using engine::LogPriority;

namespace {

// The line some calls log just before they reach Java.
void logCall(std::string_view sourceFile, const char* function) {
    // A string_view need not end in a null character, so its length is passed too; the * in %.*s
    // reads an int, hence the cast.
    Log::print(LogPriority::Error, "from jni", "%.*s %s", static_cast<int>(sourceFile.size()),
               sourceFile.data(), function);
}

} // namespace

bool SystemFunctionJNI::init(JNIEnv* env, jobject object) {
    // Starting from null ids keeps a failed attach from leaving those of a previous object behind.
    methods_ = {};
    if (!attach(env, object, "get SystemFunction class Failed!", "Cache Java Obj Failed!")) {
        return false;
    }
    constexpr const char* kString = "(Ljava/lang/String;)V";
    return lookupInOrder(
        env,
        {
            {&methods_.popAlertDialog, "popAlertDialog", kString, "get Method popAlertDialog id Failed!"},
            {&methods_.makeToast, "makeToast", kString, "get Method makeToast id Failed!"},
            {&methods_.refreshDCIM, "refreshDCIM", kString, "get MethodRefreshDCIM id Failed!"},
            {&methods_.listAssetFiles, "listAssetFiles", "(Ljava/lang/String;)I",
             "get MethodListAsset id Failed!"},
            {&methods_.getSdCardPath, "getSdCardPath", "()Ljava/lang/String;",
             "get MethodGetSdCardPath id Failed!"},
            {&methods_.checkNetworkAvailable, "checkNetworkAvailable", "()Z",
             "get MethodCheckNetworkAvailable id Failed!"},
            {&methods_.isTablet, "isTablet", "()Z", "get MethodIsTableAvailable id Failed!"},
            {&methods_.densityScale, "densityScale", "()F", "get MethodDensityScale id Failed!"},
            {&methods_.rateUs, "rateUs", "()V", "get MethodRateUs id Failed!"},
            {&methods_.sendMailByIntent, "sendMailByIntent", "(Ljava/lang/String;Ljava/lang/String;)V",
             "get MethodSendEmail id Failed!"},
            {&methods_.sendEmailAndFilePic, "sendEmailAndFilePic",
             "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
             "get MethodSendEmailAndFilePic id Failed!"},
            {&methods_.endSession, "endSession", "()V", "get MethodEndSession id Failed!"},
            {&methods_.isRate, "isRate", "()Z", "get MethodHasRated id Failed!"},
            {&methods_.isNetworkIsReady, "isNetworkIsReady", "()Z", "get MethodIsNetworkIsReady id Failed!"},
            {&methods_.showNetworkAlertDialog, "showNetworkAlertDialog", "()V",
             "get MethodShowNetworkDlg id Failed!"},
            {&methods_.isResumedFromInAppActivity, "isResumedFromInAppActivity", "()Z",
             "get MethodIsResumedInApp id Failed!"},
            {&methods_.showLoadingView, "showLoadingView", "()V", "get MethodShowLoadingView id Failed!"},
            {&methods_.closeLoadingView, "closeLoadingView", "()V", "get MethodRemoveLoadingView id Failed!"},
        });
}

void SystemFunctionJNI::failed(const char* function) {
    Log::print(LogPriority::Error, "from jni", "SystemFunctionJNI::%s() failed!", function);
}

void SystemFunctionJNI::callVoidOrFail(jmethodID method, const char* function) {
    JNIEnv* env = callEnv(method);
    // The call is tried only when there is an environment, and either failure logs the same single
    // line under the given name.
    if (!env || !callVoid(env, method)) {
        failed(function);
    }
}

// The answer is an optional, so a Java false is a real answer and the fallback serves only when
// there is none. For isTablet, whose fallback is true, Java's false gives false, while a failed
// call logs and gives true.
bool SystemFunctionJNI::callBooleanOr(jmethodID method, const char* function, bool fallback) {
    if (JNIEnv* env = callEnv(method)) {
        if (auto answer = callBoolean(env, method)) {
            return *answer;
        }
    }
    failed(function);
    return fallback;
}

// Tells a missing object from a missing method id, each with its own log line. The object is
// checked first, so when both are missing the usual failure line appears.
void SystemFunctionJNI::popAlertDialog(const std::string& text) {
    if (!hasJavaObject()) {
        failed("popAlertDialog");
        return;
    }
    if (!methods_.popAlertDialog) {
        log("pop error!MethodPopAlertDialog is null");
        return;
    }
    if (JNIEnv* env = callEnv(methods_.popAlertDialog)) {
        JavaLocalRef javaText(env, JNIHelper::newString(env, text));
        if (callVoid(env, methods_.popAlertDialog, {JNIHelper::objectArg(javaText.get())})) {
            return;
        }
    }
    failed("popAlertDialog");
}

void SystemFunctionJNI::makeToast(const std::string& text) {
    if (JNIEnv* env = callEnv(methods_.makeToast)) {
        // The reference lives to the end of this block, so the Java string stays valid throughout
        // the call.
        JavaLocalRef javaText(env, JNIHelper::newString(env, text));
        if (callVoid(env, methods_.makeToast, {JNIHelper::objectArg(javaText.get())})) {
            return;
        }
    }
    failed("makeToast");
}

void SystemFunctionJNI::refreshDCIM(const std::string& path) {
    if (JNIEnv* env = callEnv(methods_.refreshDCIM)) {
        // Written only once an environment is at hand, so this line in the log means the request
        // got as far as trying Java.
        logCall(SourceFileName::of(), "refreshDCIM");
        JavaLocalRef javaPath(env, JNIHelper::newString(env, path));
        if (callVoid(env, methods_.refreshDCIM, {JNIHelper::objectArg(javaPath.get())})) {
            return;
        }
    }
    failed("refreshDCIM");
}

int SystemFunctionJNI::listAssetFiles(const std::string& directory) {
    if (JNIEnv* env = callEnv(methods_.listAssetFiles)) {
        logCall(SourceFileName::of(), "listAssetFiles");
        JavaLocalRef javaDirectory(env, JNIHelper::newString(env, directory));
        // The optional is tested, not the number, so an answer of 0 returns here without a failure
        // line. The caller sees 0 in both cases; only the log tells them apart.
        if (auto count = callInt(env, methods_.listAssetFiles, {JNIHelper::objectArg(javaDirectory.get())})) {
            return *count;
        }
    }
    failed("listAssetFiles");
    return 0;
}

std::string SystemFunctionJNI::getSdCardPath() {
    if (JNIEnv* env = callEnv(methods_.getSdCardPath)) {
        // A null path from Java still fills the optional, so it counts as an answer and logs no
        // failure.
        if (auto path = callObject(env, methods_.getSdCardPath)) {
            return JNIHelper::toString(env, path->as<jstring>());
        }
    }
    failed("getSdCardPath");
    return {};
}

bool SystemFunctionJNI::checkNetworkAvailable() {
    // With a fallback of true, a missing bridge reads as network available; false is returned only
    // when Java says so.
    return callBooleanOr(methods_.checkNetworkAvailable, "checkNetworkAvailable", true);
}

bool SystemFunctionJNI::isTablet() {
    // Without an answer the device counts as a tablet.
    return callBooleanOr(methods_.isTablet, "isTablet", true);
}

float SystemFunctionJNI::densityScale() {
    if (JNIEnv* env = callEnv(methods_.densityScale)) {
        if (auto scale = callFloat(env, methods_.densityScale)) {
            return *scale;
        }
    }
    failed("densityScale");
    // Zero is the failure value, so code that multiplies or divides by the scale has to allow for
    // it.
    return 0.0f;
}

void SystemFunctionJNI::rateUs() {
    if (JNIEnv* env = callEnv(methods_.rateUs)) {
        logCall(SourceFileName::of(), "rateUs");
        if (callVoid(env, methods_.rateUs)) {
            return;
        }
    }
    failed("rateUs");
}

void SystemFunctionJNI::sendMailByIntent(const std::string& subject, const std::string& body) {
    if (JNIEnv* env = callEnv(methods_.sendMailByIntent)) {
        JavaLocalRef javaSubject(env, JNIHelper::newString(env, subject));
        JavaLocalRef javaBody(env, JNIHelper::newString(env, body));
        // The order is subject, then body. Both are Java strings, so the descriptor would not
        // catch a swap.
        if (callVoid(env, methods_.sendMailByIntent,
                     {JNIHelper::objectArg(javaSubject.get()), JNIHelper::objectArg(javaBody.get())})) {
            return;
        }
    }
    failed("sendMailByIntent");
}

void SystemFunctionJNI::sendEmailAndFilePic(const std::string& subject, const std::string& message,
                                            const std::string& filePath) {
    if (JNIEnv* env = callEnv(methods_.sendEmailAndFilePic)) {
        JavaLocalRef javaSubject(env, JNIHelper::newString(env, subject));
        JavaLocalRef javaMessage(env, JNIHelper::newString(env, message));
        JavaLocalRef javaPath(env, JNIHelper::newString(env, filePath));
        // Three strings go in the order subject, message, file path, matching the three String
        // entries of the descriptor; their references are released after the call, when the block
        // ends.
        if (callVoid(env, methods_.sendEmailAndFilePic,
                     {JNIHelper::objectArg(javaSubject.get()), JNIHelper::objectArg(javaMessage.get()),
                      JNIHelper::objectArg(javaPath.get())})) {
            return;
        }
    }
    failed("sendEmailAndFilePic");
}

void SystemFunctionJNI::endSession() {
    callVoidOrFail(methods_.endSession, "endSession");
}

bool SystemFunctionJNI::isRate() {
    return callBooleanOr(methods_.isRate, "isRate", true);
}

bool SystemFunctionJNI::isNetworkIsReady() {
    return callBooleanOr(methods_.isNetworkIsReady, "isNetworkIsReady", true);
}

void SystemFunctionJNI::showNetworkAlertDialog() {
    callVoidOrFail(methods_.showNetworkAlertDialog, "showNetworkAlertDialog");
}

bool SystemFunctionJNI::isResumedFromInAppActivity() {
    // The name logged on failure is isResumedInApp, shorter than the method's own, so that is the
    // one to search the log for.
    return callBooleanOr(methods_.isResumedFromInAppActivity, "isResumedInApp", true);
}

void SystemFunctionJNI::showLoadingView() {
    callVoidOrFail(methods_.showLoadingView, "showLoadingView");
}

void SystemFunctionJNI::closeLoadingView() {
    callVoidOrFail(methods_.closeLoadingView, "closeLoadingView");
}

extern "C" JNIEXPORT void JNICALL Java_com_common_android_system_SystemFunction_nativeInit(JNIEnv* env,
                                                                                           jobject thiz) {
    // The result of init is not reported to Java; after a failed attach, it shows in the failure
    // lines of later requests.
    SystemFunctionJNI::getInstance()->init(env, thiz);
}

extern "C" JNIEXPORT void JNICALL Java_com_common_android_system_SystemFunction_nativeDestroy(JNIEnv*,
                                                                                              jobject) {
    // A pointer obtained from getInstance before this no longer refers to a live bridge, so
    // callers should fetch it anew for each use.
    SystemFunctionJNI::destroyInstance();
}

// May come on any thread; the listener hears it on the main thread at the next frame.
extern "C" JNIEXPORT void JNICALL
Java_com_common_android_system_SystemFunction_nativeNotifyNetworkIsReady(JNIEnv*, jobject) {
    // The task captures nothing and looks up its receiver when it runs, so the notice still
    // arrives if this bridge has been destroyed in the meantime.
    engine::MainThreadQueue::instance().post(
        [] { TVKInternalLibManager::getInstance()->notifyNetworkReady(); });
}
