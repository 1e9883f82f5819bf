/*
 * Packs the flag into a named request and sends it as a static call.
 */
#include "Classes/platform/android/ZQSystemFunction.h"

#include "Classes/platform/android/JavaCallHelper.h"

void ZQSystemFunction::setMultipleTouchEnabled(bool enabled) {
    JavaCallHelper::_JniParams params;
    params.method = "setMultipleTouchEnabled";
    params.insertParameter(enabled);
    JavaCallHelper::getInstance()->invokeStatic(params);
}
