#include "Classes/platform/android/AdsManagerDelegate.h"

#include "Classes/platform/android/AdsManager.h"

// A listener that goes is forgotten, so no later event reaches it.
AdsManagerDelegate::~AdsManagerDelegate() {
    AdsManager::getInstance()->forgetListener(this);
}
