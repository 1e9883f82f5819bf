/*
 * Wraps the static methods of one Java class, through which tests set answers, read back recorded
 * calls and fire events. scriptMethod() finds the environment, the class and the method id; the
 * caller then builds the Java arguments, makes the call and passes the outcome to check(), which
 * logs and clears any exception. A null id means that some part of the lookup failed, and the
 * caller returns without calling Java. newObject() does its own lookup, since its class is chosen
 * by the caller.
 */
#include "java/host/StandInScript.h"

#include "Classes/platform/android/JNIHelper.h"
#include "engine/base/Log.h"
#include "java/host/JavaHost.h"

#include <initializer_list>

using engine::Log;
using engine::LogPriority;

namespace {

constexpr const char* kScriptClass = "com/common/standin/Script";

// Going through env() attaches the calling thread when needed, so scripting is not tied to the
// thread that started the host.
JNIEnv* hostEnv() {
    JavaHost* host = JavaHost::running();
    return host ? host->env() : nullptr;
}

// A failed scripting call is a broken test set-up: say which one.
bool check(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) {
        return true;
    }
    // Describing comes first because it prints the pending exception. Clearing is needed before
    // the next ordinary JNI call, which is not allowed while one is pending.
    env->ExceptionDescribe();
    env->ExceptionClear();
    Log::print(LogPriority::Error, "java host", "scripting call %s threw", what);
    return false;
}

// What a static call needs, kept together so that the class reference lives as long as the id is
// in use. A null id is the single sign of failure that callers test, whether the host, the class
// or the method was not found.
struct StaticMethod {
    JNIEnv* env = nullptr;
    JavaLocalRef javaClass;
    jmethodID id = nullptr;
};

StaticMethod scriptMethod(const char* name, const char* signature) {
    StaticMethod method;
    method.env = hostEnv();
    if (!method.env) {
        return method;
    }
    method.javaClass = JavaLocalRef(method.env, method.env->FindClass(kScriptClass));
    if (!check(method.env, kScriptClass) || !method.javaClass) {
        return method;
    }
    method.id = method.env->GetStaticMethodID(method.javaClass.as<jclass>(), name, signature);
    if (!check(method.env, name)) {
        method.id = nullptr;
    }
    return method;
}

// Calls a static void method that takes nothing but strings. The signature is built from their
// number: two texts give "(Ljava/lang/String;Ljava/lang/String;)V".
void callWithStrings(const char* name, std::initializer_list<std::string> texts) {
    std::string signature = "(";
    for (size_t i = 0; i < texts.size(); ++i) {
        signature += "Ljava/lang/String;";
    }
    signature += ")V";
    StaticMethod method = scriptMethod(name, signature.c_str());
    if (!method.id) {
        return;
    }
    // Owns the references that args merely repeats, so it has to outlive the call. Growth of this
    // vector does no harm, because args holds the Java references and not the addresses of these
    // wrappers.
    std::vector<JavaLocalRef> strings;
    std::vector<jvalue> args;
    for (const std::string& text : texts) {
        strings.emplace_back(method.env, JNIHelper::newString(method.env, text));
        args.push_back(JNIHelper::objectArg(strings.back().get()));
    }
    // The form that takes an array, as the number of arguments is known only at run time.
    method.env->CallStaticVoidMethodA(method.javaClass.as<jclass>(), method.id, args.data());
    check(method.env, name);
}

} // namespace

bool StandInScript::reset() {
    StaticMethod method = scriptMethod("reset", "()V");
    if (!method.id) {
        return false;
    }
    // True is returned only if the method was found and also came back without throwing.
    method.env->CallStaticVoidMethod(method.javaClass.as<jclass>(), method.id);
    return check(method.env, "reset");
}

bool StandInScript::usePhone(const std::string& storagePath, const std::string& assetRoot,
                             long long adMilliseconds) {
    StaticMethod method = scriptMethod("usePhone", "(Ljava/lang/String;Ljava/lang/String;J)V");
    if (!method.id) {
        return false;
    }
    JavaLocalRef storage(method.env, JNIHelper::newString(method.env, storagePath));
    JavaLocalRef assets(method.env, JNIHelper::newString(method.env, assetRoot));
    // Arguments of a variadic call are not converted to the Java signature, so the number is cast
    // to jlong to match its J.
    method.env->CallStaticVoidMethod(method.javaClass.as<jclass>(), method.id, storage.get(), assets.get(),
                                     static_cast<jlong>(adMilliseconds));
    return check(method.env, "usePhone");
}

void StandInScript::answer(const std::string& key, const std::string& value) {
    callWithStrings("answer", {key, value});
}

// Has a Java method of its own because a std::string cannot express null; an empty string given to
// answer() is a different value.
void StandInScript::answerNull(const std::string& key) {
    callWithStrings("answerNull", {key});
}

void StandInScript::answerStrings(const std::string& key, const std::vector<std::string>& values) {
    StaticMethod method = scriptMethod("answerStrings", "(Ljava/lang/String;[Ljava/lang/String;)V");
    if (!method.id) {
        return;
    }
    JavaLocalRef javaKey(method.env, JNIHelper::newString(method.env, key));
    JavaLocalRef javaValues(method.env, JNIHelper::newStringArray(method.env, values));
    method.env->CallStaticVoidMethod(method.javaClass.as<jclass>(), method.id, javaKey.get(),
                                     javaValues.get());
    check(method.env, "answerStrings");
}

void StandInScript::throwFrom(const std::string& key, const std::string& message) {
    callWithStrings("throwFrom", {key, message});
}

std::vector<JavaCallRecord> StandInScript::calls() {
    std::vector<JavaCallRecord> records;
    // Both lookups come before the first call, so a missing method gives an empty list and not a
    // partial one.
    StaticMethod count = scriptMethod("callCount", "()I");
    StaticMethod call = scriptMethod("call", "(I)[Ljava/lang/String;");
    if (!count.id || !call.id) {
        return records;
    }
    JNIEnv* env = count.env;
    const jint total = env->CallStaticIntMethod(count.javaClass.as<jclass>(), count.id);
    if (!check(env, "callCount")) {
        return records;
    }
    for (jint i = 0; i < total; ++i) {
        // Held inside the loop so that each array's reference is released before the next one is
        // fetched; a long record of calls would otherwise pile up local references.
        JavaLocalRef fields(env, env->CallStaticObjectMethod(call.javaClass.as<jclass>(), call.id, i));
        if (!check(env, "call")) {
            // Keeps the records read so far.
            break;
        }
        std::vector<std::string> texts = JNIHelper::toStrings(env, fields.as<jobjectArray>());
        // The first three strings are class, method and signature, and the rest are arguments:
        // five strings give two arguments, three give none, and fewer than three cannot form a
        // record.
        if (texts.size() < 3) {
            continue;
        }
        records.push_back(
            {texts[0], texts[1], texts[2], std::vector<std::string>(texts.begin() + 3, texts.end())});
    }
    return records;
}

std::vector<JavaCallRecord> StandInScript::callsTo(std::string_view className, std::string_view method) {
    std::vector<JavaCallRecord> matching;
    // Fetches the whole record and moves the matches out of that temporary list, keeping their
    // order. Names must match exactly, and the signature is not compared, so overloads of one
    // method all come back.
    for (JavaCallRecord& record : calls()) {
        if (record.className == className && record.method == method) {
            matching.push_back(std::move(record));
        }
    }
    return matching;
}

void StandInScript::clearCalls() {
    StaticMethod method = scriptMethod("clearCalls", "()V");
    if (method.id) {
        method.env->CallStaticVoidMethod(method.javaClass.as<jclass>(), method.id);
        check(method.env, "clearCalls");
    }
}

void StandInScript::fire(const std::string& event, const std::vector<std::string>& args, EventThread thread) {
    StaticMethod method = scriptMethod("fire", "(Ljava/lang/String;[Ljava/lang/String;Z)V");
    if (!method.id) {
        return;
    }
    JavaLocalRef javaEvent(method.env, JNIHelper::newString(method.env, event));
    JavaLocalRef javaArgs(method.env, JNIHelper::newStringArray(method.env, args));
    // The last argument, Z in the signature, tells the Java side whether to use a worker thread.
    method.env->CallStaticVoidMethod(
        method.javaClass.as<jclass>(), method.id, javaEvent.get(), javaArgs.get(),
        static_cast<jboolean>(thread == EventThread::Worker ? JNI_TRUE : JNI_FALSE));
    // Logged under the event's name, since "fire" alone would not tell which event threw.
    check(method.env, event.c_str());
}

// Gives an empty reference when there is no host, the class or its constructor is not found, or
// the constructor throws. The class name is written with slashes, as FindClass expects.
JavaLocalRef StandInScript::newObject(const char* className) {
    JNIEnv* env = hostEnv();
    if (!env) {
        return {};
    }
    JavaLocalRef javaClass(env, env->FindClass(className));
    if (!check(env, className) || !javaClass) {
        return {};
    }
    // "<init>" is the name JNI uses for constructors, and their return type is written as V.
    jmethodID constructor = env->GetMethodID(javaClass.as<jclass>(), "<init>", "()V");
    if (!check(env, className) || !constructor) {
        return {};
    }
    JavaLocalRef object(env, env->NewObject(javaClass.as<jclass>(), constructor));
    if (!check(env, className)) {
        return {};
    }
    return object;
}
