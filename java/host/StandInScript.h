#pragma once

#include "Classes/platform/android/JavaLocalRef.h"

#include <string>
#include <string_view>
#include <vector>

// One call a stand-in method received.
struct JavaCallRecord {
    std::string className;
    std::string method;
    std::string signature;
    std::vector<std::string> args;
};

// Drives the scripted stand-ins from C++ (through the static methods of com.common.standin.Script).
// Keys name a stand-in method as "Class.method", e.g. "SystemFunction.getSdCardPath"; events name a
// native entry as "Class.nativeMethod", e.g. "PermissionJNI.nativeNotifyGranted". Needs a running
// JavaHost; every call is a no-op (answering nothing) without one.
class StandInScript {
public:
    enum class EventThread { Caller, Worker };

    // Back to the scripted behaviour: forgets answers and calls and hands fresh stand-in objects to
    // native code.
    static bool reset();
    // The phone behaviour instead, with fresh stand-in objects (tests of what the player sees).
    static bool usePhone(const std::string& storagePath, const std::string& assetRoot,
                         long long adMilliseconds);

    static void answer(const std::string& key, const std::string& value);
    static void answerNull(const std::string& key);
    static void answerStrings(const std::string& key, const std::vector<std::string>& values);
    static void throwFrom(const std::string& key, const std::string& message);

    static std::vector<JavaCallRecord> calls();
    static std::vector<JavaCallRecord> callsTo(std::string_view className, std::string_view method);
    static void clearCalls();

    // Returns once the native entry has returned (a worker thread is joined).
    static void fire(const std::string& event, const std::vector<std::string>& args = {},
                     EventThread thread = EventThread::Caller);

    // A new object of a class with a no-argument constructor ("com/common/standin/probe/...").
    static JavaLocalRef newObject(const char* className);
};
