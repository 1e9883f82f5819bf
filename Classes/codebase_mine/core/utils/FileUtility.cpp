/*
 * Forwards the asset folder query to the Android library manager and returns its count.
 */
#include "Classes/codebase_mine/core/utils/FileUtility.h"

#include "Classes/platform/android/TVKInternalLibManager.h"

int FileUtility::getImgFileCount(const std::string& folder) {
    return TVKInternalLibManager::getInstance()->listAssetFiles(folder);
}
