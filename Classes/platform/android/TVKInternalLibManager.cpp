/*
 * Forwards the game's system requests to the Java bridges and does the album work natively: making
 * the folder, choosing a file name and writing the JPEG. saveToAlbum does its work in one pass:
 * storage path, album name, folder, time stamp, encoding, write, callback, gallery refresh. A
 * missing path, a bad album name, a folder that cannot be made or a failed write ends in a log
 * line and a callback with false. The state kept here is one unowned delegate pointer, which a
 * delegate must have cleared through forgetNetworkDelegate before it is gone.
 */
#include "Classes/platform/android/TVKInternalLibManager.h"

#include "Classes/platform/android/MoreGamesJNI.h"
#include "Classes/platform/android/NewBlastJNI.h"
#include "Classes/platform/android/SystemFunctionJNI.h"
#include "Classes/platform/android/TVKNetworkDelegate.h"
#include "engine/2d/Director.h"
#include "engine/base/Clock.h"
#include "engine/base/ExclusiveFileWriter.h"
#include "engine/base/Log.h"
#include "engine/renderer/Image.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <vector>

using engine::Log;
using engine::LogPriority;

namespace {

constexpr mode_t kAlbumMode = 0755;
constexpr int kJpegQuality = 90;

// Names tried for one save: "<stamp>.jpg", then "<stamp>-2.jpg" and on (two saves in one second
// must not overwrite each other, and a name taken by anything, a link included, is skipped).
constexpr int kMaxNamesTried = 1000;

std::string pictureName(const std::string& stamp, int attempt) {
    return attempt == 1 ? stamp + ".jpg" : stamp + "-" + std::to_string(attempt) + ".jpg";
}

} // namespace

void TVKInternalLibManager::setNetworkDelegate(TVKNetworkDelegate* delegate) {
    networkDelegate_ = delegate;
}

TVKNetworkDelegate* TVKInternalLibManager::getNetworkDelegate() {
    return networkDelegate_;
}

// Compares before clearing, so a delegate destroyed after another one was set leaves the newer one
// in place.
void TVKInternalLibManager::forgetNetworkDelegate(TVKNetworkDelegate* delegate) {
    if (networkDelegate_ == delegate) {
        networkDelegate_ = nullptr;
    }
}

void TVKInternalLibManager::notifyNetworkReady() {
    // Without a delegate the Java side is not asked at all.
    if (TVKNetworkDelegate* delegate = networkDelegate_) {
        delegate->onNetworkReady(SystemFunctionJNI::getInstance()->isNetworkIsReady());
    }
}

void TVKInternalLibManager::showNetworkAlert() {
    SystemFunctionJNI::getInstance()->showNetworkAlertDialog();
}

void TVKInternalLibManager::popAlertDialog(const std::string& text) {
    SystemFunctionJNI::getInstance()->popAlertDialog(text);
}

bool TVKInternalLibManager::checkNetworkAvailable() {
    return SystemFunctionJNI::getInstance()->checkNetworkAvailable();
}

bool TVKInternalLibManager::isTablet() {
    return SystemFunctionJNI::getInstance()->isTablet();
}

void TVKInternalLibManager::saveToAlbum(engine::Image* picture, std::function<void(bool)> callback,
                                        const std::string& album) {
    // Takes the callback by reference, which holds because finish is used only inside this call.
    // Calling an empty std::function would throw, so an absent callback is skipped.
    auto finish = [&callback](bool saved) {
        if (callback) {
            callback(saved);
        }
    };
    const std::string storage = getSDCardPath();
    // Checked before the path is joined: with an empty storage path the folder would become
    // "/album", at the root of the file system.
    if (storage.empty()) {
        Log::write(LogPriority::Error, "from jni", "saveToAlbum: no storage path, nothing saved");
        finish(false);
        return;
    }
    // The album becomes part of a path, so the name has to pass before createDirectory makes
    // anything on disk.
    if (!engine::ExclusiveFileWriter::isPlainName(album)) {
        Log::print(LogPriority::Error, "from jni",
                   "saveToAlbum: album \"%s\" is not a single folder name, nothing saved", album.c_str());
        finish(false);
        return;
    }
    const std::string folder = storage + "/" + album;
    // mkdir makes only the last level, so the storage path itself must already exist.
    // createDirectory logs its own failure, hence no message here.
    if (!createDirectory(folder)) {
        finish(false);
        return;
    }

    const std::tm local = engine::Director::getInstance()->getClock().localTime();
    char stamp[64];
    // tm_year counts from 1900 and tm_mon from 0: the values 124 and 4 print as "2024-05".
    std::snprintf(stamp, sizeof stamp, "%d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    std::printf("%s\n", stamp);
    std::fflush(stdout);

    // A null or empty picture gives no bytes, as does an encoder that returns none. The loop below
    // is then skipped, saved stays false and the ordinary failure path reports it.
    const std::vector<uint8_t> bytes =
        picture && !picture->isEmpty() ? picture->encodeJpeg(kJpegQuality) : std::vector<uint8_t>();
    std::string path;
    bool saved = false;
    for (int attempt = 1; !bytes.empty() && attempt <= kMaxNamesTried; ++attempt) {
        const std::string name = pictureName(stamp, attempt);
        const auto outcome = engine::ExclusiveFileWriter::write(folder, name, bytes);
        path = folder + "/" + name;
        // Only a taken name leads to another try; other outcomes, success or error, end the loop.
        // If "S.jpg" and "S-2.jpg" exist, the third attempt writes "S-3.jpg". When all 1000 names
        // are taken, saved is still false.
        if (outcome != engine::ExclusiveFileWriter::Outcome::NameTaken) {
            saved = outcome == engine::ExclusiveFileWriter::Outcome::Written;
            break;
        }
    }
    if (!saved) {
        Log::print(LogPriority::Error, "from jni", "saveToAlbum: could not write a picture in %s",
                   folder.c_str());
    }
    // The callback runs before the gallery is told. On success path holds the name of the last
    // attempt, which is the file just written.
    finish(saved);
    if (saved) {
        refreshDCIM(path);
    }
}

void TVKInternalLibManager::rateUs() {
    SystemFunctionJNI::getInstance()->rateUs();
}

void TVKInternalLibManager::sendEmail(const std::string& subject, const std::string& body) {
    SystemFunctionJNI::getInstance()->sendMailByIntent(subject, body);
}

void TVKInternalLibManager::sendEmailAndFilePic(const std::string& subject, const std::string& message,
                                                const std::string& filePath) {
    SystemFunctionJNI::getInstance()->sendEmailAndFilePic(subject, message, filePath);
}

void TVKInternalLibManager::endSession() {
    SystemFunctionJNI::getInstance()->endSession();
}

bool TVKInternalLibManager::hasRated() {
    return SystemFunctionJNI::getInstance()->isRate();
}

void TVKInternalLibManager::showLoadingView() {
    SystemFunctionJNI::getInstance()->showLoadingView();
}

void TVKInternalLibManager::removeLoadingView() {
    SystemFunctionJNI::getInstance()->closeLoadingView();
}

void TVKInternalLibManager::doNewsBlast() {
    NewBlastJNI::getInstance()->doNewsBlast();
}

void TVKInternalLibManager::refreshDCIM(const std::string& path) {
    SystemFunctionJNI::getInstance()->refreshDCIM(path);
}

std::string TVKInternalLibManager::getSDCardPath() {
    return SystemFunctionJNI::getInstance()->getSdCardPath();
}

int TVKInternalLibManager::listAssetFiles(const std::string& directory) {
    return SystemFunctionJNI::getInstance()->listAssetFiles(directory);
}

float TVKInternalLibManager::densityScale() {
    return SystemFunctionJNI::getInstance()->densityScale();
}

bool TVKInternalLibManager::createDirectory(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    // mkdir is subject to the umask; chmod afterwards sets the mode exactly, and the process-wide
    // umask is never touched (other threads may be creating files).
    if (::mkdir(path.c_str(), kAlbumMode) == 0) {
        // A mode that cannot be set is only logged, since the folder exists by now and can still
        // serve.
        if (::chmod(path.c_str(), kAlbumMode) != 0) {
            Log::print(LogPriority::Error, "from jni", "createDirectory: could not set the mode of %s",
                       path.c_str());
        }
        return true;
    }
    // errno is read straight after mkdir, before another call can change it. EEXIST is also the
    // answer when a plain file has the name, so stat must confirm a directory.
    if (errno == EEXIST) {
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            return true;
        }
    }
    Log::print(LogPriority::Error, "from jni", "createDirectory: could not create %s", path.c_str());
    return false;
}

bool TVKInternalLibManager::isResumedInApp() {
    return SystemFunctionJNI::getInstance()->isResumedFromInAppActivity();
}

void TVKInternalLibManager::showMoreGames() {
    // Goes straight to the bridge, not through TVKMoreGameManager; null stands for no extra
    // entries.
    MoreGamesJNI::getInstance()->show(1, nullptr);
}
