#pragma once

#include "engine/base/Singleton.h"

#include <functional>
#include <string>

namespace engine {
class Image;
}

class TVKNetworkDelegate;

// What the game calls for the Java side's system functions: alerts, the picture album, asset
// listing, rating, the news blast. Every call forwards to its bridge, which answers a default
// without the Java side; saving a picture and creating a folder are done here.
class TVKInternalLibManager : public engine::Singleton<TVKInternalLibManager> {
    friend class engine::Singleton<TVKInternalLibManager>;

public:
    virtual ~TVKInternalLibManager() = default;
    TVKInternalLibManager(const TVKInternalLibManager&) = delete;
    TVKInternalLibManager& operator=(const TVKInternalLibManager&) = delete;

    virtual void setNetworkDelegate(TVKNetworkDelegate* delegate);
    virtual TVKNetworkDelegate* getNetworkDelegate();
    virtual void showNetworkAlert();
    virtual void popAlertDialog(const std::string& text);
    virtual bool checkNetworkAvailable();
    virtual bool isTablet();
    // Saves the picture as a JPEG into the album folder under the storage path, named by the local
    // time of the engine's clock; then tells the callback whether it worked and, on success only,
    // asks the Java side to add the file to the gallery. No storage path is a failure, and so is an
    // album that is not a single plain folder name or whose folder is a link. The file is created
    // exclusively, never through a link; a name already taken gets the next unique one.
    virtual void saveToAlbum(engine::Image* picture, std::function<void(bool)> callback,
                             const std::string& album);
    virtual void rateUs();
    virtual void sendEmail(const std::string& subject, const std::string& body);
    virtual void sendEmailAndFilePic(const std::string& subject, const std::string& message,
                                     const std::string& filePath);
    virtual void endSession();
    virtual bool hasRated();
    virtual void showLoadingView();
    virtual void removeLoadingView();

    void doNewsBlast();
    void refreshDCIM(const std::string& path);
    std::string getSDCardPath();
    int listAssetFiles(const std::string& directory);
    float densityScale();
    // Creates the folder with permissions 0755 whatever the process's file-creation mask; an
    // existing folder counts as success.
    bool createDirectory(const std::string& path);
    bool isResumedInApp();
    // Opens the more-games panel with animation type 1.
    void showMoreGames();

    // The Java side's network notice, on the main thread.
    void notifyNetworkReady();
    void forgetNetworkDelegate(TVKNetworkDelegate* delegate);

protected:
    TVKInternalLibManager() = default;

private:
    TVKNetworkDelegate* networkDelegate_ = nullptr;
};
