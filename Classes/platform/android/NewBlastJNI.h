#pragma once

#include "Classes/platform/android/JavaBridge.h"

// Bridge to the Java news-blast class (com.common.android.newsblast.NewsBlast). Deleted by the
// class's native destroy entry and made again on next use.
class NewBlastJNI : public JavaBridge {
public:
    static NewBlastJNI* getInstance();
    static void destroyInstance();

    bool init(JNIEnv* env, jobject object);

    void doNewsBlast();

private:
    NewBlastJNI() = default;
    ~NewBlastJNI() override = default;

    struct Methods {
        jmethodID doNewsBlast = nullptr;
    };
    Methods methods_;

    static NewBlastJNI* instance_;
};
