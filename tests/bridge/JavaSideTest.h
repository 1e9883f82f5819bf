#pragma once

#include "engine/base/LogCapture.h"
#include "java/host/JavaHost.h"
#include "java/host/StandInScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Tests against the real JVM with the scripted stand-ins. The JVM starts once per process (with
// every JNI call checked); each test gets fresh stand-in objects handed to native code, no
// scripted answers, no recorded calls and an empty main-thread queue. A test fails when the JVM
// reported JNI misuse during it.
class JavaSideTest : public ::testing::Test {
public:
    // Starts the shared host when it is not running yet; null when the JVM cannot start.
    static JavaHost* sharedHost();

    // Messages of the bridge's lines (tag "from jni"), checking that each is at error priority.
    static std::vector<std::string> bridgeLines(const engine::LogCapture& capture);
    // The calls the stand-ins received, as "Class.method signature [args...]" for readable failures.
    static std::string describe(const JavaCallRecord& record);

protected:
    void SetUp() override;
    void TearDown() override;
};
