/*
 * Takes a dying delegate out of the manager, which keeps any other one.
 */
#include "Classes/platform/android/TVKNetworkDelegate.h"

#include "Classes/platform/android/TVKInternalLibManager.h"

TVKNetworkDelegate::~TVKNetworkDelegate() {
    TVKInternalLibManager::getInstance()->forgetNetworkDelegate(this);
}
