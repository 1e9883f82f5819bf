#pragma once

#include "engine/base/Singleton.h"

#include "Classes/platform/android/JavaBridge.h"

#include <string>

// Bridge to the Java system-function class (com.common.android.system.SystemFunction): alerts,
// the picture album, asset listing, rating and the like. Without its Java object (or the method)
// every call logs one line and answers its default. Deleted by the class's native destroy entry and
// made again on next use.
class SystemFunctionJNI : public JavaBridge, public engine::Singleton<SystemFunctionJNI> {
    friend class engine::Singleton<SystemFunctionJNI>;

public:
    bool init(JNIEnv* env, jobject object);

    void popAlertDialog(const std::string& text);
    void makeToast(const std::string& text);
    void refreshDCIM(const std::string& path);
    int listAssetFiles(const std::string& directory);
    // "" also when Java answers null.
    std::string getSdCardPath();
    bool checkNetworkAvailable();
    bool isTablet();
    float densityScale();
    void rateUs();
    void sendMailByIntent(const std::string& subject, const std::string& body);
    void sendEmailAndFilePic(const std::string& subject, const std::string& message,
                             const std::string& filePath);
    void endSession();
    bool isRate();
    bool isNetworkIsReady();
    void showNetworkAlertDialog();
    bool isResumedFromInAppActivity();
    void showLoadingView();
    void closeLoadingView();

private:
    SystemFunctionJNI() = default;
    ~SystemFunctionJNI() override = default;

    static void failed(const char* function);
    void callVoidOrFail(jmethodID method, const char* function);
    bool callBooleanOr(jmethodID method, const char* function, bool fallback);

    struct Methods {
        jmethodID popAlertDialog = nullptr;
        jmethodID makeToast = nullptr;
        jmethodID refreshDCIM = nullptr;
        jmethodID listAssetFiles = nullptr;
        jmethodID getSdCardPath = nullptr;
        jmethodID checkNetworkAvailable = nullptr;
        jmethodID isTablet = nullptr;
        jmethodID densityScale = nullptr;
        jmethodID rateUs = nullptr;
        jmethodID sendMailByIntent = nullptr;
        jmethodID sendEmailAndFilePic = nullptr;
        jmethodID endSession = nullptr;
        jmethodID isRate = nullptr;
        jmethodID isNetworkIsReady = nullptr;
        jmethodID showNetworkAlertDialog = nullptr;
        jmethodID isResumedFromInAppActivity = nullptr;
        jmethodID showLoadingView = nullptr;
        jmethodID closeLoadingView = nullptr;
    };
    Methods methods_;
};
