/*
 * Gives the bridge tests one scripted Java VM with JNI checking on. Each test starts with a clean
 * script and an empty queue, and fails at its end if the VM reported JNI misuse.
 */
#include "tests/bridge/JavaSideTest.h"

#include "engine/base/MainThreadQueue.h"

JavaHost* JavaSideTest::sharedHost() {
    JavaHost::Options options;
    options.behaviour = JavaHost::Behaviour::Scripted;
    options.checkJni = true;
    return JavaHost::start(options);
}

void JavaSideTest::SetUp() {
    ASSERT_NE(sharedHost(), nullptr) << "the Java VM with the stand-ins did not start";
    ASSERT_TRUE(StandInScript::reset());
    engine::MainThreadQueue::instance().clear();
    // Discards earlier warnings, so TearDown reports only those of this test.
    sharedHost()->takeJniWarnings();
}

void JavaSideTest::TearDown() {
    engine::MainThreadQueue::instance().clear();
    if (JavaHost* host = JavaHost::running()) {
        const auto warnings = host->takeJniWarnings();
        // The message is built only when the check fails, so front is not called on an empty list.
        EXPECT_TRUE(warnings.empty()) << "JNI misuse reported by the JVM: " << warnings.front();
    }
}

std::vector<std::string> JavaSideTest::bridgeLines(const engine::LogCapture& capture) {
    std::vector<std::string> messages;
    for (const auto& line : capture.lines()) {
        if (line.tag == "from jni") {
            // Filtering also checks that each bridge line has Error priority.
            EXPECT_EQ(line.priority, engine::LogPriority::Error) << line.message;
            messages.push_back(line.message);
        }
    }
    return messages;
}

std::string JavaSideTest::describe(const JavaCallRecord& record) {
    std::string text = record.className + "." + record.method + " " + record.signature + " [";
    for (size_t i = 0; i < record.args.size(); ++i) {
        text += (i ? ", " : "") + record.args[i];
    }
    return text + "]";
}
