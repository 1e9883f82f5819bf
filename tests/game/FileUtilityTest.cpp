#include "Classes/codebase_mine/core/utils/FileUtility.h"

#include "engine/base/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// Without the Java side the count is the bridge's default and the missing call is logged.
TEST(FileUtilityTest, CountWithoutTheJavaSideIsZeroAndLogged) {
    engine::LogCapture capture;
    EXPECT_EQ(FileUtility::getImgFileCount("makeup/eye/icon"), 0);
    EXPECT_TRUE(capture.contains("listAssetFiles", "from jni"));
}

} // namespace
