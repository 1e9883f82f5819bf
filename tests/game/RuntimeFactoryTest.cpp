/*
 * Checks the factory that turns a name from the tool data into an effect or a logic object. The
 * two lists hold the names expected in the registry, and the first test compares them both ways:
 * each name must create an object of its class, and no name may exist beyond them. The second test
 * covers look-ups that must miss and registrations for names already taken. The factory is a
 * single shared instance, so what a test registers stays for the tests after it.
 */
#include "Classes/components/runtimetool/RuntimeFactory.h"
#include "Classes/components/runtimetool/Effect.h"
#include "Classes/components/runtimetool/OperateLogic.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace {

// The framework's own registrations; the game's logics and effects join the list as they land.
const std::vector<std::string> kEffectNames = {
    "Effect", "BeforeEffect_None", "Before_1", "Before_2", "BeforeEffect_3", "Before_3", "BeforeNext",
    "Default_1", "Default_2", "Default_3", "Default_4", "DefaultShadow_1", "DefaultShadow_3",
    "DefaultShadow_4", "DefaultShadow_6", "DefaultShadow_7", "DefaultNext", "Click_1", "Click_2", "Click_3",
    "Click_4", "Using_1", "Using_2", "Using_3", "Using_4", "Using_5", "Using_6", "UsingShadow_3",
    "UsingShadow_4", "UsingShadow_5", "UsingShadow_6", "UsingShadow_7", "UsingShadow_8", "UsingShadow_9",
    "UsingShadow_10", "UsingShadow_11", "ClickShadow_1", "ClickShadow_2", "ClickShadow_3", "After_4",
    "After_1", "After_2", "After_3", "After_5", "After_6", "AfterShadow_1", "AfterShadow_2", "AfterShadow_4",
    "AfterNext",
    // The game's own effects.
    "DefaultEyeMask_1", "UsingEyeMask_1", "ClickEyeMask_1", "AfterEyeMask_1", "DefaultShadow_2",
    "UsingShadow_10_Ext", "UsingShadow_6_Ext", "AfterShadow_4_Ext", "DefaultNext_Ext", "DefaultLipGross",
    "UsingLipGross"};
// Both lists must be extended when a class is registered, along with the counts in the first test;
// the order of the names plays no part.
const std::vector<std::string> kLogicNames = {
    "OperateLogic",
    // Regions.
    "OperateLogic_rect", "Logic_5", "Logic_6", "Logic_7", "Logic_8", "MyLogic_3", "MyLogic_e6", "MyLogic_e8",
    // Foam.
    "Logic_3", "Logic_1_ext", "Logic_5_ext", "Logic_4", "MyLogic_1", "MyLogic_5", "MyLogic_e4",
    // Paint, wipe, make-up and remover.
    "Logic_1", "Logic_9", "Logic_2", "Logic_MakeUp", "Logic_10", "Logic_12", "Logic_11", "Logic_2_ext",
    "MyLogic_e1", "MyLogic_2", "MyLogic_4", "MyLogic_4_s", "MyLogic_4_s_alpha", "MyLogic_11",
    // Eye masks.
    "LogicEyeMask_1"};

class RuntimeFactoryTest : public ::testing::Test {
protected:
    // The factory hands out autoreleased objects and no director runs here to empty the pool, so
    // each test clears it itself.
    void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }
    static RuntimeFactory* factory() { return RuntimeFactory::getInstance(); }
};

TEST_F(RuntimeFactoryTest, EveryNameOfTheLoadedLibraryCreatesAnObjectOfItsOwnKind) {
    EXPECT_EQ(kEffectNames.size(), 60u); // the base, the 48 framework effects and the game's 11
    EXPECT_EQ(kLogicNames.size(), 31u);  // the base and the 30 logics
    for (const std::string& name : kEffectNames) {
        SCOPED_TRACE(name);
        engine::RefPtr<Effect> first = factory()->getEffectByName(name);
        // Both objects are held at the same time. If the first were released before the second
        // look-up, the new one could land at the same address and look like the same object.
        engine::RefPtr<Effect> second = factory()->getEffectByName(name);
        ASSERT_NE(first, nullptr);
        EXPECT_NE(first.get(), second.get()) << "a fresh object per look-up";
        // Each class registers under its own name (the base class answers to "Effect").
        const std::string type = typeid(*first).name();
        // The text of typeid is up to the compiler and may carry extra characters, such as a
        // length in front as in "8Before_1", so the name is searched for and not compared whole.
        EXPECT_NE(type.find(name), std::string::npos) << type;
        // Effects and logics share one set of names, so asking for the wrong kind must give null
        // and not an object cast to the wrong type.
        EXPECT_EQ(factory()->getLogicByName(name), nullptr) << "an effect name is no logic";
    }
    for (const std::string& name : kLogicNames) {
        SCOPED_TRACE(name);
        engine::RefPtr<OperateLogic> logic = factory()->getLogicByName(name);
        ASSERT_NE(logic, nullptr);
        const std::string type = typeid(*logic).name();
        EXPECT_NE(type.find(name), std::string::npos) << type;
        EXPECT_EQ(factory()->getEffectByName(name), nullptr) << "a logic name is no effect";
    }
    // Registered once each: no other framework name exists.
    int framework = 0;
    for (const std::string& name : factory()->getNames()) {
        // With a start position of 0, rfind can match at the very beginning only, so this skips
        // names that start with "Test" and leaves them out of the count.
        if (name.rfind("Test", 0) != 0) {
            ++framework;
        }
    }
    // The lists give 60 plus 31, so 91 names are expected. A class registered without being listed
    // makes the count too high and fails here.
    EXPECT_EQ(framework, static_cast<int>(kEffectNames.size() + kLogicNames.size()));
}

// Another creator offered for a name already taken.
Effect* baseEffect() {
    // This creates the plain base class, so if it replaced the creator of "Before_1", the type
    // name checked in the test below would no longer contain that text.
    return Effect::createRuntime();
}

TEST_F(RuntimeFactoryTest, LookUpIsExactAndTheFirstRegistrationStays) {
    // Wrong case, an empty name and a trailing space all miss: names are neither trimmed nor
    // folded, so the tool data has to spell them exactly.
    EXPECT_EQ(factory()->getLogicByName("operatelogic"), nullptr);
    EXPECT_EQ(factory()->getEffectByName("before_1"), nullptr);
    EXPECT_EQ(factory()->getEffectByName(""), nullptr);
    EXPECT_EQ(factory()->getEffectByName("Before_1 "), nullptr);

    // The registry outlives this test, but since the first creator stays, this call does not
    // change what later look-ups of "Before_1" get.
    factory()->registRuntime("Before_1", &baseEffect);
    engine::RefPtr<Effect> kept = factory()->getEffectByName("Before_1");
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(std::string(typeid(*kept).name()).find("Before_1"), std::string::npos);
    // A logic registered under an effect's name does not turn it into a logic either.
    factory()->registRuntime("After_1", &OperateLogic::createRuntime);
    EXPECT_EQ(factory()->getLogicByName("After_1"), nullptr);
    // The name keeps the kind it was first registered with, so the kind queries must agree with
    // the look-up above.
    EXPECT_TRUE(factory()->isEffectName("After_1"));
    EXPECT_FALSE(factory()->isLogicName("After_1"));
}

} // namespace
