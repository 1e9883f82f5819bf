#pragma once

#include <jni.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

// A stand-in for the Java side inside the game test executable, which has no JVM: a JNI
// environment and VM of its own that hand one Java object each to the banner, interstitial and
// system-function bridges through their real native init entries, record every Java method call
// the bridges make, and answer boolean methods as the test says (and the asset-folder count as a
// phone does). Events are fired through the
// bridges' real native event entries. One at a time; the bridges let go of it when it ends.
class FakeJavaSide {
public:
    struct Call {
        std::string className;
        std::string method;
        std::string signature;
        std::vector<std::string> args;
    };

    FakeJavaSide();
    ~FakeJavaSide();
    FakeJavaSide(const FakeJavaSide&) = delete;
    FakeJavaSide& operator=(const FakeJavaSide&) = delete;

    // "Class.method" answers value from now on; unscripted boolean methods answer false.
    void answer(const std::string& classAndMethod, bool value);
    // "Class.method" answers what the function gives for the call's arguments (int methods) or
    // the text (string methods); unscripted ones answer 0 and null.
    void answerNumber(const std::string& classAndMethod,
                      std::function<int(const std::vector<std::string>&)> value);
    void answerText(const std::string& classAndMethod, const std::string& text);
    std::vector<Call> callsTo(const std::string& className, const std::string& method) const;
    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    // The interstitial's and the banner's events, as the Java side sends them (on the main
    // thread at the next frame).
    void fireInterstitial(const std::string& event);
    void fireBanner(const std::string& event);

    JNIEnv* env() { return &env_; }

private:
    struct Method {
        std::string className;
        std::string name;
        std::string signature;
    };

    static FakeJavaSide* current_;

    static jint getJavaVM(JNIEnv*, JavaVM** vm);
    static jboolean exceptionCheck(JNIEnv*);
    static jthrowable exceptionOccurred(JNIEnv*);
    static void exceptionClear(JNIEnv*);
    static jclass getObjectClass(JNIEnv*, jobject object);
    static jobject newGlobalRef(JNIEnv*, jobject object);
    static void deleteRef(JNIEnv*, jobject);
    static jmethodID getMethodID(JNIEnv*, jclass javaClass, const char* name, const char* signature);
    static void callVoidMethodA(JNIEnv*, jobject, jmethodID method, const jvalue* args);
    static jboolean callBooleanMethodA(JNIEnv*, jobject, jmethodID method, const jvalue* args);
    static jint callIntMethodA(JNIEnv*, jobject, jmethodID method, const jvalue* args);
    static jfloat callFloatMethodA(JNIEnv*, jobject, jmethodID method, const jvalue* args);
    static jobject callObjectMethodA(JNIEnv*, jobject, jmethodID method, const jvalue* args);
    static const char* getStringUTFChars(JNIEnv*, jstring text, jboolean* isCopy);
    static void releaseStringUTFChars(JNIEnv*, jstring, const char*);
    static jstring newStringUTF(JNIEnv*, const char* text);
    static jint getEnv(JavaVM*, void** env, jint);
    static jint attachCurrentThread(JavaVM*, void** env, void*);
    static jint detachCurrentThread(JavaVM*);

    jobject objectFor(const std::string& className);
    const Method& record(jmethodID method, const jvalue* args);

    JNINativeInterface_ functions_{};
    JNIInvokeInterface_ invoke_{};
    JNIEnv env_{};
    JavaVM vm_{};
    JavaVM* previousVM_ = nullptr;
    // Objects and classes are addresses of these names.
    std::deque<std::string> classNames_;
    std::vector<Method> methods_;
    std::deque<std::string> strings_;
    std::map<std::string, bool> answers_;
    std::map<std::string, std::function<int(const std::vector<std::string>&)>> numberAnswers_;
    std::map<std::string, std::string> textAnswers_;
    std::vector<Call> calls_;
};
