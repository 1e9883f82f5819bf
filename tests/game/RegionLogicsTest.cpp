/*
 * Drives the touch logics that work on regions, where a region is the rectangle of a bone's
 * display captured when the logic is made. Each test builds a logic by name from a ToolBean, sends
 * it touch moves, and compares the events it raised and the opacity of the bones it touched. The
 * logics differ in what a hit does: reveal, hide, wear away in steps, report, or pass the touch
 * on. takeEvents returns the events so far and empties the list, so every check covers what
 * happened since the one before.
 */
#include "LogicStage.h"

#include "Classes/codebase_mine/component/runtimetool/tool_effect/RegionLogics.h"
#include "engine/base/LogCapture.h"

#include <gtest/gtest.h>

using engine::Vec2;
using tooltest::LogicStage;

namespace {

// Inside both spots; inside spot_a only; in no region.
const Vec2 kBoth(205, 305);
// spot_b spans 180 to 220 across and 280 to 320 up, so 225, 325 lies just outside it while still
// in spot_a.
const Vec2 kOnlyA(225, 325);
const Vec2 kNowhere(600, 900);

class RegionLogicsTest : public LogicStage {
protected:
    // The step of 3 is small enough that a move starting at kBoth also ends inside both spots, at
    // 208, 308.
    void move(const Vec2& from) { logic->touchMove(from, from + Vec2(3, 3)); }
};

TEST_F(RegionLogicsTest, RectanglesAreTheDisplaysOfTheMatchingBonesInNameOrder) {
    // An empty bone name matches every bone that has a display; "spot" further down narrows the
    // set to two.
    auto* all = makeLogic<OperateLogic_rect>("OperateLogic_rect", bean(""));
    ASSERT_NE(all, nullptr);
    // Every displayed bone, the bare one left out.
    std::vector<std::string> names;
    for (const auto& [name, rect] : all->getRects()) {
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"body", "cheek", "face", "spot_a", "spot_b"}));
    EXPECT_EQ(all->getRects().at("spot_b"), engine::Rect(180, 280, 40, 40));
    // Overlapping regions answer in name order; borders are inside.
    EXPECT_EQ(all->isInRect(kBoth), "spot_a");
    EXPECT_EQ(all->isInRect({180, 280}), "spot_b");
    EXPECT_EQ(all->isInRect(kNowhere), "no_rect");

    auto* spots = makeLogic<OperateLogic_rect>("OperateLogic_rect", bean("spot"));
    EXPECT_EQ(spots->getRects().size(), 2u);
    // Captured once: a moved armature leaves them where they were.
    guest->setPosition(500, 500);
    EXPECT_EQ(spots->isInRect(kBoth), "spot_a");
    // This class answers look-ups but raises nothing by itself, so even a move inside a spot
    // leaves the event list empty.
    move(kBoth);
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(RegionLogicsTest, RevealAnswersOncePerRegionAndHideOnEveryMove) {
    // Both spots start invisible, so the 255 expected afterwards can come from nothing but the
    // reveal.
    display("spot_a")->setOpacity(0);
    display("spot_b")->setOpacity(0);
    makeLogic("Logic_5", bean("spot"));
    move(kBoth);
    move(kBoth);
    // Two regions can answer, so the third move at the same point has nothing left to report.
    move(kBoth);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"logic_done spot_a", "logic_done spot_b"}));
    EXPECT_EQ(display("spot_a")->getOpacity(), 255);
    EXPECT_EQ(display("spot_b")->getOpacity(), 255);
    // A refresh brings the regions back.
    logic->dataRefresh();
    move(kOnlyA);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"logic_done spot_a"}));

    for (const char* name : {"Logic_6", "MyLogic_e6"}) {
        SCOPED_TRACE(name);
        // The previous pass left the spot at 0, so it is made opaque again to give this logic
        // something to hide.
        display("spot_a")->setOpacity(255);
        makeLogic(name, bean("spot"));
        move(kOnlyA);
        move(kOnlyA);
        // The move outside adds no event: three moves, two reports.
        move(kNowhere);
        EXPECT_EQ(takeEvents(), (std::vector<std::string>{"logic_done spot_a", "logic_done spot_a"}));
        EXPECT_EQ(display("spot_a")->getOpacity(), 0);
        EXPECT_EQ(eventTools.back(), tool);
    }
}

TEST_F(RegionLogicsTest, RubbingWearsInFiveStepsAfterTheThreshold) {
    struct Case {
        const char* name;
        int movesPerStep; // the first wear on this move, then every this many
        Vec2 at;          // MyLogic_e8's rectangles reach 30 beyond the right and top
    };
    for (const Case& c : {Case{"Logic_8", 42, {205, 305}}, Case{"MyLogic_e8", 17, {245, 345}}}) {
        SCOPED_TRACE(c.name);
        display("spot_a")->setOpacity(255);
        makeLogic(c.name, bean("spot_a"));
        std::vector<int> opacities;
        int events = 0;
        // Six rounds are run although the bone is worn out after five, to show that the sixth
        // neither changes the opacity nor reports.
        for (int i = 1; i <= c.movesPerStep * 6; ++i) {
            move(c.at);
            if (i % c.movesPerStep == 0) {
                opacities.push_back(display("spot_a")->getOpacity());
            }
            // This is the last move before the first wear, the 41st for Logic_8 and the 16th for
            // MyLogic_e8.
            if (i == c.movesPerStep - 1) {
                EXPECT_EQ(display("spot_a")->getOpacity(), 255) << "no wear before the threshold";
            }
            events = static_cast<int>(this->events.size());
        }
        // Each wear takes a fifth of 255, which is 51: 255 becomes 204, then 153, 102, 51 and 0,
        // where it stays.
        EXPECT_EQ(opacities, (std::vector<int>{204, 153, 102, 51, 0, 0}));
        EXPECT_EQ(events, 5) << "one done per wear, none from a worn-out bone";
        takeEvents();
    }
}

TEST_F(RegionLogicsTest, UnreadableParticleFileAddsNoParticleButTheWearIsReported) {
    file("empty.plist", "");
    ToolBean rubbing = bean("spot_a");
    rubbing.particle = "empty.plist";
    makeLogic("Logic_8", rubbing);
    // The children are counted once the logic exists, so a particle added by the rubbing would be
    // the sole reason for a different count.
    const std::size_t children = content->getChildrenCount();
    // 42 moves are just enough for the first wear of Logic_8, so one event and an opacity of 204
    // are due.
    for (int i = 0; i < 42; ++i) {
        move(kOnlyA);
    }
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"logic_done spot_a"}));
    EXPECT_EQ(display("spot_a")->getOpacity(), 204);
    EXPECT_EQ(content->getChildrenCount(), children);
}

TEST_F(RegionLogicsTest, ListedRegionsReportWithoutParticleAndRelayForwardsTheTouchLife) {
    engine::LogCapture log;
    // Of the four entries one region remains: the repeated spot_b counts once, the bare bone has
    // no display to measure, and the unknown name is logged and passed over.
    auto* listed = makeLogic<MyLogic_3>("MyLogic_3", bean("{spot_b,bare,missing,spot_b}"));
    EXPECT_EQ(listed->getRects().size(), 1u);
    EXPECT_TRUE(log.contains("bone name = missing"));
    move(kBoth);
    // The second move starts outside spot_b and spot_a is not listed, so it adds no event.
    move(kOnlyA);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"logic_done spot_b"}));
    // Added to, not rebuilt.
    listed->getBean()->boneName = "{spot_a}";
    // The refresh reads the new list but keeps spot_b, which gives two regions where a rebuild
    // would give one.
    listed->dataRefresh();
    EXPECT_EQ(listed->getRects().size(), 2u);

    // A bean left at its defaults names no region; the logic logs that the data does not fit
    // instead of failing.
    ToolBean none;
    makeLogic("MyLogic_3", none);
    EXPECT_TRUE(log.contains("传入数据与逻辑处理类所需数据不符..."));

    makeLogic("Logic_7", bean("towel"));
    logic->touchDown({1, 1});
    // The relay looks at no region: a move far from every bone is still forwarded under the bean's
    // bone name.
    move(kNowhere);
    logic->touchEnd({1, 1});
    logic->touchClick({1, 1});
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"logic_begin towel", "logic_move towel",
                                                      "logic_done towel", "logic_click towel"}));
}

} // namespace
