#pragma once

// Static calls into the app's activity class.
class CAndJava {
public:
    static constexpr const char* kActivityClass =
        "com/quillbranch/android_sunlitgardenpicnicfete/AppActivity";

    // Opens the privacy page: the activity's static OpenUrl "()I". False when the method is missing
    // (or throws); true once called.
    static bool cOpenUrl();
    // The same call on another class (lets a test reach a class without the method).
    static bool cOpenUrlOn(const char* activityClass);
};
