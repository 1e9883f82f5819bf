/*
 * Checks that ArmatureFiles lists a file added twice once, refuses a missing file, and takes its
 * files out of the shared armature cache when it is destroyed.
 */
#include "Classes/components/ArmatureFiles.h"

#include "GameCoreFixture.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"

#include <gtest/gtest.h>

namespace {

class ArmatureFilesTest : public gametest::GameCoreFixture {};

TEST_F(ArmatureFilesTest, RemovesOnlyTheFilesItAddedWhenItGoes) {
    auto* cache = engine::ArmatureDataManager::getInstance();
    {
        ArmatureFiles files;
        EXPECT_TRUE(files.add(GameController::kCurtainFile));
        EXPECT_TRUE(files.add(GameController::kCurtainFile));
        EXPECT_FALSE(files.add("studio/animation/none/missing.ExportJson"));
        EXPECT_EQ(files.files(), std::vector<std::string>{GameController::kCurtainFile});
        EXPECT_TRUE(cache->isArmatureFileCached(GameController::kCurtainFile));
        EXPECT_NE(engine::Armature::create("loading_motion"), nullptr);
    }
    // The inner scope has ended the object's life, so the cached data is gone and the armature
    // can't be created by name.
    EXPECT_FALSE(cache->isArmatureFileCached(GameController::kCurtainFile));
    EXPECT_EQ(engine::Armature::create("loading_motion"), nullptr);
}

} // namespace
