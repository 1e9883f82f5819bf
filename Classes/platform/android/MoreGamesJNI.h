#pragma once

#include "engine/base/Singleton.h"

#include "Classes/platform/android/CallbackSlot.h"
#include "Classes/platform/android/JavaBridge.h"

#include <map>
#include <string>
#include <vector>

// Bridge to the Java more-games class (com.common.android.moregame.MoreGamesJni): the panel and
// the pictures of the more-games button. The Java side's notice that its icons are downloaded
// reaches the game on the main thread through onDownloadImagesFinished (the more-games manager
// listens there).
class MoreGamesJNI : public JavaBridge, public engine::Singleton<MoreGamesJNI> {
    friend class engine::Singleton<MoreGamesJNI>;

public:
    bool init(JNIEnv* env, jobject object);

    // The Java side's init: prepares the panel data.
    void initJava();
    void refreshIcons();
    // Opens the panel with the animation type and the entries of the map (none when null).
    void show(int animationType, const std::map<std::string, std::string>* values);
    // Picture paths; empty when unavailable.
    std::vector<std::string> getIconsPath();
    std::string getButtonImagePath();
    std::string getDefaultAppIconPath();
    std::string getFirstAppIconPath();
    std::string getSmallButtonImagePath();

    // Called on the main thread for each download notice from the Java side.
    void handleIconsDownloaded();
    int getDownloadNoticeCount() const { return downloadNotices_; }

    CallbackSlot<> onDownloadImagesFinished;

private:
    MoreGamesJNI() = default;

    struct StringMethod {
        jmethodID id;
        const char* missingLine;
        const char* nullLine;
    };
    std::string callStringMethod(const StringMethod& method);

    struct Methods {
        jmethodID init = nullptr;
        jmethodID refreshIcons = nullptr;
        jmethodID show = nullptr;
        jmethodID getIconsPath = nullptr;
        jmethodID getButtonImagePath = nullptr;
        jmethodID getDefaultAppIconPath = nullptr;
        jmethodID getFirstAppIconPath = nullptr;
        jmethodID getSmallButtonImagePath = nullptr;
    };
    Methods methods_;
    int downloadNotices_ = 0;
};
