/*
 * Stands in for the Java half of the JNI bridges, so that the native ad and system code runs
 * without a Java machine. The constructor fills the JNI function tables and passes them to the
 * bridges' native init functions. From then on each method call a bridge makes is recorded as text
 * and answered from the maps a test has filled, while the fire functions send events the other
 * way. Java objects, classes and strings are all plain addresses of std::string values, and the
 * static table functions find their data through current_, so only one instance may exist at a
 * time.
 */
#include "FakeJavaSide.h"

#include "Classes/platform/android/BannerAdsJNI.h"
#include "Classes/platform/android/InterstitialAdsJNI.h"
#include "Classes/platform/android/JNIHelper.h"
#include "Classes/platform/android/SystemFunctionJNI.h"
#include "engine/base/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdint>

extern "C" {
// Java finds native functions by these exact names, built from package, class and method; C
// linkage keeps the names unmangled, so the declarations link to the real entry points.
void Java_com_common_android_ads_jni_BannerAdsJni_nativeInit(JNIEnv*, jobject);
void Java_com_common_android_ads_jni_InterstitialAdsJni_nativeInit(JNIEnv*, jobject);
void Java_com_common_android_system_SystemFunction_nativeInit(JNIEnv*, jobject);
void Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialLoaded(JNIEnv*, jobject);
void Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialFailed(JNIEnv*, jobject, jstring);
void Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialClicked(JNIEnv*, jobject);
void Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialExpanded(JNIEnv*, jobject);
void Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialCollapsed(JNIEnv*, jobject);
void Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerLoaded(JNIEnv*, jobject);
void Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerFailed(JNIEnv*, jobject, jstring);
}

// Functions in a JNI table are plain C functions with no room for an instance, so they reach it
// through this pointer.
FakeJavaSide* FakeJavaSide::current_ = nullptr;

FakeJavaSide::FakeJavaSide() {
    EXPECT_EQ(current_, nullptr) << "one fake Java side at a time";
    current_ = this;
    // Method calls come in through the "A" forms, whose arguments are an array of jvalue that
    // record() can read by index.
    functions_.GetJavaVM = &getJavaVM;
    functions_.ExceptionCheck = &exceptionCheck;
    functions_.ExceptionOccurred = &exceptionOccurred;
    functions_.ExceptionClear = &exceptionClear;
    functions_.GetObjectClass = &getObjectClass;
    functions_.NewGlobalRef = &newGlobalRef;
    functions_.DeleteGlobalRef = &deleteRef;
    functions_.DeleteLocalRef = &deleteRef;
    functions_.GetMethodID = &getMethodID;
    functions_.CallVoidMethodA = &callVoidMethodA;
    functions_.CallBooleanMethodA = &callBooleanMethodA;
    functions_.CallIntMethodA = &callIntMethodA;
    functions_.CallFloatMethodA = &callFloatMethodA;
    functions_.CallObjectMethodA = &callObjectMethodA;
    functions_.GetStringUTFChars = &getStringUTFChars;
    functions_.ReleaseStringUTFChars = &releaseStringUTFChars;
    functions_.NewStringUTF = &newStringUTF;
    env_.functions = &functions_;
    invoke_.GetEnv = &getEnv;
    invoke_.AttachCurrentThread = &attachCurrentThread;
    invoke_.DetachCurrentThread = &detachCurrentThread;
    vm_.functions = &invoke_;

    // The old machine pointer is kept before the init functions run, as the destructor puts it
    // back.
    previousVM_ = JNIHelper::stJavaVM;
    // The init functions may call straight back through the tables, so current_ and all entries
    // must be set by now.
    Java_com_common_android_ads_jni_BannerAdsJni_nativeInit(&env_, objectFor("BannerAdsJni"));
    Java_com_common_android_ads_jni_InterstitialAdsJni_nativeInit(&env_, objectFor("InterstitialAdsJni"));
    Java_com_common_android_system_SystemFunction_nativeInit(&env_, objectFor("SystemFunction"));
}

FakeJavaSide::~FakeJavaSide() {
    // The bridges let go first, while the tables and current_ still stand; a recorded call made
    // after current_ is null would crash.
    BannerAdsJNI::getInstance()->detach();
    InterstitialAdsJNI::getInstance()->detach();
    SystemFunctionJNI::getInstance()->detach();
    JNIHelper::stJavaVM = previousVM_;
    current_ = nullptr;
}

// The key is "Class.method", as in "SystemFunction.name". A second answer for the same key
// replaces the first, and a method without one returns false.
void FakeJavaSide::answer(const std::string& classAndMethod, bool value) {
    answers_[classAndMethod] = value;
}

// The function runs at each call and gets that call's arguments as text, so the number may depend
// on them.
void FakeJavaSide::answerNumber(const std::string& classAndMethod,
                                std::function<int(const std::vector<std::string>&)> value) {
    numberAnswers_[classAndMethod] = std::move(value);
}

void FakeJavaSide::answerText(const std::string& classAndMethod, const std::string& text) {
    textAnswers_[classAndMethod] = text;
}

// Returns copies in the order of the calls, so the result stays as it is while more calls are
// recorded.
std::vector<FakeJavaSide::Call> FakeJavaSide::callsTo(const std::string& className,
                                                      const std::string& method) const {
    std::vector<Call> found;
    for (const Call& call : calls_) {
        if (call.className == className && call.method == method) {
            found.push_back(call);
        }
    }
    return found;
}

// Goes through the same native entry points that Java calls, so the bridge's own handling runs
// too. An unknown event fails the test rather than passing unnoticed.
void FakeJavaSide::fireInterstitial(const std::string& event) {
    jobject object = objectFor("InterstitialAdsJni");
    if (event == "loaded") {
        Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialLoaded(&env_, object);
    } else if (event == "failed") {
        Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialFailed(
            &env_, object, newStringUTF(&env_, "no fill"));
    } else if (event == "clicked") {
        Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialClicked(&env_, object);
    } else if (event == "expanded") {
        Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialExpanded(&env_, object);
    } else if (event == "collapsed") {
        Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialCollapsed(&env_, object);
    } else {
        ADD_FAILURE() << "no interstitial event " << event;
    }
}

void FakeJavaSide::fireBanner(const std::string& event) {
    jobject object = objectFor("BannerAdsJni");
    if (event == "loaded") {
        Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerLoaded(&env_, object);
    } else if (event == "failed") {
        Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerFailed(&env_, object,
                                                                          newStringUTF(&env_, "no fill"));
    } else {
        ADD_FAILURE() << "no banner event " << event;
    }
}

// The handle is the address of the stored name, and the same class gives the same handle each
// time. Handles live as long as the fake, so classNames_ has to keep its elements in place as it
// grows.
jobject FakeJavaSide::objectFor(const std::string& className) {
    for (std::string& name : classNames_) {
        if (name == className) {
            return reinterpret_cast<jobject>(&name);
        }
    }
    classNames_.push_back(className);
    return reinterpret_cast<jobject>(&classNames_.back());
}

const FakeJavaSide::Method& FakeJavaSide::record(jmethodID method, const jvalue* args) {
    // Method ids count from 1, so id 1 is entry 0. A null id wraps to a huge index, and at()
    // throws instead of reading out of range.
    const Method& found = methods_.at(reinterpret_cast<std::uintptr_t>(method) - 1);
    Call call{found.className, found.name, found.signature, {}};
    // One argument per parameter of the signature, as text.
    const std::string& signature = found.signature;
    std::size_t index = 0;
    for (std::size_t i = 1; i < signature.size() && signature[i] != ')'; ++i, ++index) {
        switch (signature[i]) {
        case 'I':
            call.args.push_back(std::to_string(args[index].i));
            break;
        case 'Z':
            call.args.push_back(args[index].z ? "true" : "false");
            break;
        case 'L': {
            const std::size_t end = signature.find(';', i);
            // An object argument is read as a std::string, which holds for the handles made here;
            // any other pointer would be misread.
            const auto* text = reinterpret_cast<const std::string*>(args[index].l);
            call.args.push_back(text ? *text : "null");
            i = end;
            break;
        }
        // A float or another one-letter type is noted as "?" but still uses up its place, so later
        // arguments stay in step.
        default:
            call.args.push_back("?");
            break;
        }
    }
    // The call is stored before any answer is looked up, which lets callIntMethodA read its
    // arguments from calls_.back().
    calls_.push_back(std::move(call));
    return found;
}

jint FakeJavaSide::getJavaVM(JNIEnv*, JavaVM** vm) {
    *vm = &current_->vm_;
    return JNI_OK;
}

// No Java exception is ever pending, so a caller that checks after a call carries on.
jboolean FakeJavaSide::exceptionCheck(JNIEnv*) {
    return JNI_FALSE;
}

jthrowable FakeJavaSide::exceptionOccurred(JNIEnv*) {
    return nullptr;
}

void FakeJavaSide::exceptionClear(JNIEnv*) {}

// The object doubles as its own class: both are the address of the class name, which getMethodID
// reads back.
jclass FakeJavaSide::getObjectClass(JNIEnv*, jobject object) {
    return static_cast<jclass>(object);
}

// References are not counted, since the strings behind them belong to the fake; deleting one
// therefore does nothing.
jobject FakeJavaSide::newGlobalRef(JNIEnv*, jobject object) {
    return object;
}

void FakeJavaSide::deleteRef(JNIEnv*, jobject) {}

// Any name and signature is found, so a misspelt one shows only in the recorded calls. The id is
// the size after the push, 1 for the first, and so never null, which JNI uses for "not found".
jmethodID FakeJavaSide::getMethodID(JNIEnv*, jclass javaClass, const char* name, const char* signature) {
    const auto* className = reinterpret_cast<const std::string*>(javaClass);
    current_->methods_.push_back({*className, name, signature});
    return reinterpret_cast<jmethodID>(static_cast<std::uintptr_t>(current_->methods_.size()));
}

void FakeJavaSide::callVoidMethodA(JNIEnv*, jobject, jmethodID method, const jvalue* args) {
    current_->record(method, args);
}

jboolean FakeJavaSide::callBooleanMethodA(JNIEnv*, jobject, jmethodID method, const jvalue* args) {
    const Method& called = current_->record(method, args);
    const auto found = current_->answers_.find(called.className + "." + called.name);
    return found != current_->answers_.end() && found->second ? JNI_TRUE : JNI_FALSE;
}

jint FakeJavaSide::callIntMethodA(JNIEnv*, jobject, jmethodID method, const jvalue* args) {
    const Method& called = current_->record(method, args);
    // As the phone does: the number of files in that folder of the asset tree.
    if (called.className == "SystemFunction" && called.name == "listAssetFiles") {
        const std::string& folder = current_->calls_.back().args.front();
        return static_cast<jint>(engine::FileUtils::getInstance()->listFiles(folder).size());
    }
    const auto found = current_->numberAnswers_.find(called.className + "." + called.name);
    // Without an answer the result is 0.
    return found == current_->numberAnswers_.end() ? 0 : found->second(current_->calls_.back().args);
}

jfloat FakeJavaSide::callFloatMethodA(JNIEnv*, jobject, jmethodID method, const jvalue* args) {
    current_->record(method, args);
    return 0.0f;
}

jobject FakeJavaSide::callObjectMethodA(JNIEnv* env, jobject, jmethodID method, const jvalue* args) {
    const Method& called = current_->record(method, args);
    const auto found = current_->textAnswers_.find(called.className + "." + called.name);
    // Each call makes a new string; a method without a text returns null, as a Java method may.
    return found == current_->textAnswers_.end() ? nullptr : newStringUTF(env, found->second.c_str());
}

// Hands out the stored characters themselves, hence "not a copy", and so the release has nothing
// to free. The handle must not be null.
const char* FakeJavaSide::getStringUTFChars(JNIEnv*, jstring text, jboolean* isCopy) {
    if (isCopy) {
        *isCopy = JNI_FALSE;
    }
    return reinterpret_cast<const std::string*>(text)->c_str();
}

void FakeJavaSide::releaseStringUTFChars(JNIEnv*, jstring, const char*) {}

// The strings stay until the fake goes, so a handle outlasts the call that made it. As the handle
// is an address, strings_ must not move its elements when it grows.
jstring FakeJavaSide::newStringUTF(JNIEnv*, const char* text) {
    auto& strings = current_->strings_;
    strings.emplace_back(text);
    return reinterpret_cast<jstring>(&strings.back());
}

// Reports every thread as attached already, so a caller that attaches only on failure goes
// straight on with the one shared environment.
jint FakeJavaSide::getEnv(JavaVM*, void** env, jint) {
    *env = &current_->env_;
    return JNI_OK;
}

jint FakeJavaSide::attachCurrentThread(JavaVM*, void** env, void*) {
    *env = &current_->env_;
    return JNI_OK;
}

jint FakeJavaSide::detachCurrentThread(JavaVM*) {
    return JNI_OK;
}
