/*
 * Starts a Java VM inside the process, launches the activity in it and keeps the host for the rest
 * of the process. start() hands a new host to launch(), which turns the options into VM arguments,
 * creates the VM and calls the activity's static launch method; a host becomes the running one
 * after all of that succeeds. From then on env() gives a native thread its JNI environment. What
 * the VM prints passes through printFromJvm(), which gathers JNI warnings under a mutex until
 * takeJniWarnings() empties the list.
 */
#include "java/host/JavaHost.h"

#include "engine/base/Log.h"
#include "java/host/JavaHostPaths.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

using engine::Log;
using engine::LogPriority;

namespace {

constexpr std::string_view kTag = "java host";
constexpr const char* kActivityClass = "com/quillbranch/android_sunlitgardenpicnicfete/AppActivity";

// The JVM prints through this hook. Everything still goes to standard error; lines about JNI
// misuse are kept for JavaHost::takeJniWarnings.
std::mutex outputMutex;
// Text after the last newline waits here, since the VM may print one line in several calls.
// Guarded by outputMutex, like the list below.
std::string partialLine;
std::vector<std::string> jniWarnings;

jint JNICALL printFromJvm(FILE*, const char* format, va_list args) {
    char buffer[4096];
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (length <= 0) {
        return length;
    }
    std::fputs(buffer, stderr);
    std::lock_guard lock(outputMutex);
    partialLine += buffer;
    // Each pass removes one whole line with its newline: "a\nb\nc" gives the lines a and b and
    // leaves c for the next call. Matching whole lines finds "native method" even when it was
    // printed in two pieces.
    for (auto end = partialLine.find('\n'); end != std::string::npos; end = partialLine.find('\n')) {
        std::string line = partialLine.substr(0, end);
        partialLine.erase(0, end + 1);
        if (line.find("native method") != std::string::npos || line.find("JNI") != std::string::npos) {
            jniWarnings.push_back(std::move(line));
        }
    }
    return length;
}

JavaHost* runningHost = nullptr;
// Set before the first attempt and not reset when it fails, so later calls to start() answer null
// instead of trying to create a second VM.
bool startAttempted = false;

} // namespace

// The JVM never gives back what it allocates at start-up (nor what its jar reader inflates), and it
// cannot be torn down in-process: tell LeakSanitizer, in sanitizer builds of every JVM user.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libzip.so\nleak:inflateInit2_\nleak:libz.so\n";
}

JavaHost* JavaHost::start(const Options& options) {
    if (startAttempted) {
        return runningHost;
    }
    startAttempted = true;
    // The constructor is private, which rules out std::make_unique. The pointer deletes the host
    // if launch() fails.
    auto host = std::unique_ptr<JavaHost>(new JavaHost());
    if (!host->launch(options)) {
        return nullptr;
    }
    runningHost = host.release();
    return runningHost;
}

JavaHost* JavaHost::running() {
    return runningHost;
}

bool JavaHost::launch(const Options& requested) {
    options_ = requested;
    // Defaults are written into options_ itself, so options() reports the paths really used.
    if (options_.classPath.empty()) {
        options_.classPath = JavaHostPaths::kClassPath;
    }
    if (options_.gameLibrary.empty()) {
        options_.gameLibrary = JavaHostPaths::kGameLibrary;
    }

    std::vector<std::string> texts = {
        "-Djava.class.path=" + options_.classPath,
        "-Dstandin.library=" + options_.gameLibrary,
        std::string("-Dstandin.behaviour=") + (options_.behaviour == Behaviour::Phone ? "phone" : "scripted"),
        "-Dstandin.storage=" + options_.storagePath,
        "-Dstandin.assets=" + options_.assetRoot,
        "-Dstandin.adMillis=" + std::to_string(options_.adMilliseconds),
        "-Djava.awt.headless=true",
        // The host process keeps its own signal handling (Ctrl-C, termination).
        "-Xrs",
    };
    if (options_.checkJni) {
        texts.push_back("-Xcheck:jni");
    }
    texts.insert(texts.end(), options_.extraJvmOptions.begin(), options_.extraJvmOptions.end());

    // These entries only point into texts, so texts must not grow or change from here until the VM
    // has been created.
    std::vector<JavaVMOption> jvmOptions;
    for (std::string& text : texts) {
        jvmOptions.push_back({text.data(), nullptr});
    }
    // "vfprintf" is the option name JNI defines for a print hook, with the function passed beside
    // it. The array is there because the option field wants a non-const char pointer.
    char printHook[] = "vfprintf";
    jvmOptions.push_back({printHook, reinterpret_cast<void*>(&printFromJvm)});

    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(jvmOptions.size());
    args.options = jvmOptions.data();
    // An unknown option, such as a misspelt one in extraJvmOptions, makes the start fail instead
    // of being ignored.
    args.ignoreUnrecognized = JNI_FALSE;

    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm_, reinterpret_cast<void**>(&env), &args) != JNI_OK || !vm_) {
        vm_ = nullptr;
        Log::write(LogPriority::Error, kTag, "could not start the Java VM");
        return false;
    }

    // A failed lookup returns null and leaves an exception pending, under which further lookups
    // and calls are not allowed. Each step therefore runs only if the one before it worked, and
    // the check below handles all the failures together.
    jclass activity = env->FindClass(kActivityClass);
    jmethodID launchMethod = activity ? env->GetStaticMethodID(activity, "launch", "()V") : nullptr;
    if (launchMethod) {
        env->CallStaticVoidMethod(activity, launchMethod);
    }
    if (env->ExceptionCheck() || !launchMethod) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        Log::print(LogPriority::Error, std::string(kTag).c_str(), "could not launch %s with %s",
                   kActivityClass, options_.classPath.c_str());
        return false;
    }
    env->DeleteLocalRef(activity);
    return true;
}

JNIEnv* JavaHost::env() const {
    if (!vm_) {
        return nullptr;
    }
    JNIEnv* env = nullptr;
    // Succeeds for a thread the VM already knows, such as the one that created it. Other threads
    // are attached below and stay attached, so their next call ends here.
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) {
        return env;
    }
    char threadName[] = "HostThread";
    JavaVMAttachArgs attach{JNI_VERSION_1_6, threadName, nullptr};
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), &attach) != JNI_OK) {
        return nullptr;
    }
    return env;
}

std::vector<std::string> JavaHost::takeJniWarnings() {
    std::lock_guard lock(outputMutex);
    // Leaves an empty list behind, so each warning is handed out once. A line still unfinished
    // stays in partialLine and can appear in a later call.
    return std::exchange(jniWarnings, {});
}
