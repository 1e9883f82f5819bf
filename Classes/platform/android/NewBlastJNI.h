#pragma once

#include "engine/base/Singleton.h"

#include "Classes/platform/android/JavaBridge.h"

// Bridge to the Java news-blast class (com.common.android.newsblast.NewsBlast). Deleted by the
// class's native destroy entry and made again on next use.
class NewBlastJNI : public JavaBridge, public engine::Singleton<NewBlastJNI> {
    friend class engine::Singleton<NewBlastJNI>;

public:
    bool init(JNIEnv* env, jobject object);

    void doNewsBlast();

private:
    NewBlastJNI() = default;
    ~NewBlastJNI() override = default;

    struct Methods {
        jmethodID doNewsBlast = nullptr;
    };
    Methods methods_;
};
