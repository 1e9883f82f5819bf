#pragma once

#include <jni.h>

#include <string>
#include <vector>

// Starts the process's one Java VM in-process with the stand-ins of the Android activity layer on
// its class path, and launches their activity, which loads the game library with System.load and
// hands every stand-in object to native code. A JVM cannot be started twice in a process, so the
// host is started once and kept until the process ends.
class JavaHost {
public:
    enum class Behaviour { Phone, Scripted };

    struct Options {
        Behaviour behaviour = Behaviour::Scripted;
        // Empty: the jar and the game library of this build.
        std::string classPath;
        std::string gameLibrary;
        // Phone behaviour: the storage path the system functions answer (the album goes under it)
        // and the asset root whose folders listAssetFiles counts.
        std::string storagePath;
        std::string assetRoot;
        // Phone behaviour: how long an interstitial stays open.
        int adMilliseconds = 1500;
        // Checks every JNI call made by native code (tests turn it on).
        bool checkJni = false;
        std::vector<std::string> extraJvmOptions;
    };

    // Starts the JVM and the activity; null (with a log line) when that fails. Later calls answer
    // the running host and ignore their options.
    static JavaHost* start(const Options& options);
    // The running host, or null.
    static JavaHost* running();

    JavaVM* vm() const { return vm_; }
    // The calling thread's environment (attached when needed).
    JNIEnv* env() const;
    const Options& options() const { return options_; }

    // Lines the JVM printed about JNI misuse ("WARNING in native method" and the like) since the
    // last call; the JVM's own output is routed here instead of standard output.
    std::vector<std::string> takeJniWarnings();

    JavaHost(const JavaHost&) = delete;
    JavaHost& operator=(const JavaHost&) = delete;

private:
    JavaHost() = default;
    bool launch(const Options& options);

    JavaVM* vm_ = nullptr;
    Options options_;
};
