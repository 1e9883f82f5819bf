/*
 * Forwards user properties to the Java bridge, which ignores them until attached.
 */
#include "Classes/platform/android/Analytics.h"

#include "Classes/platform/android/AnalyticsJNI.h"

void Analytics::setUserProperty(const std::string& key, const std::string& value) {
    AnalyticsJNI::getInstance()->setUserProperties(key, value);
}
