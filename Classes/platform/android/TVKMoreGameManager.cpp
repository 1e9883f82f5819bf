/*
 * Passes panel requests and picture queries to MoreGamesJNI, and turns the bridge's download
 * notice into calls on the game's listeners. listenToBridge fills the bridge's slot; when the
 * notice comes, the stored function runs first and the delegate second. The delegate is a plain
 * pointer, so a listener must call forgetDelegate before it is destroyed.
 */
#include "Classes/platform/android/TVKMoreGameManager.h"

#include "Classes/platform/android/MoreGamesJNI.h"
#include "Classes/platform/android/TVKMoreGameDelegate.h"
#include "engine/base/Log.h"

using engine::Log;
using engine::LogPriority;

void TVKMoreGameManager::show(MoreGameAnimationType type, const std::map<std::string, std::string>* values) {
    MoreGamesJNI::getInstance()->show(type, values);
}

void TVKMoreGameManager::refresh() {
    MoreGamesJNI::getInstance()->initJava();
}

std::vector<std::string> TVKMoreGameManager::getIconsPath() {
    return MoreGamesJNI::getInstance()->getIconsPath();
}

std::string TVKMoreGameManager::getButtonImagePath() {
    return MoreGamesJNI::getInstance()->getButtonImagePath();
}

std::string TVKMoreGameManager::getSmallButtonImagePath() {
    return MoreGamesJNI::getInstance()->getSmallButtonImagePath();
}

std::string TVKMoreGameManager::getFirstAppIconPath() {
    return MoreGamesJNI::getInstance()->getFirstAppIconPath();
}

std::string TVKMoreGameManager::getDefaultAppIconPath() {
    return MoreGamesJNI::getInstance()->getDefaultAppIconPath();
}

void TVKMoreGameManager::forgetDelegate(TVKMoreGameDelegate* delegate) {
    if (delegate_ == delegate) {
        delegate_ = nullptr;
    }
}

void TVKMoreGameManager::listenToBridge() {
    // The handler captures no manager, so destroying or replacing one leaves no stale pointer in
    // the bridge.
    MoreGamesJNI::getInstance()->onDownloadImagesFinished.set(
        [] { TVKMoreGameManager::getInstance()->onDownloadImagesFinished(); });
}

void TVKMoreGameManager::onDownloadImagesFinished() {
    // A copy is called, so the function may replace m_downloadFinished while it runs.
    if (std::function<void()> finished = m_downloadFinished) {
        Log::print(LogPriority::Error, "from jni", "%s",
                   "----------->MoreGamesJNI::downloadImagesFinished is not null");
        finished();
    }
    // Read after the function has run, so a delegate which that function set or cleared is
    // respected.
    if (TVKMoreGameDelegate* delegate = delegate_) {
        Log::print(LogPriority::Error, "from jni", "%s", "----------->MoreGamesJNI:delegate is not null");
        delegate->downloadImagesFinished();
    }
}
