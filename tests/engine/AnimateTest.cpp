/*
 * Plays a picture-by-picture animation on a sprite, draws the scene and mostly judges timing,
 * looping, restoring and reversing by the colour of one pixel at the sprite's position. The
 * fixture writes four one-colour pictures, and its helpers build a three-picture animation and a
 * white sprite to run it on. colourAfterSteps draws frames up to a given step and reads the pixel.
 * Samples within a test share one step counter, so they must be listed in rising order.
 */
#include "engine/2d/actions/Animate.h"
#include "engine/2d/Animation.h"
#include "engine/2d/AnimationCache.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/base/LogCapture.h"
#include "tests/engine/RenderingFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing_support::colorNear;
using testing_support::writePicture;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

class AnimateTest : public testing_support::RenderingTest {
protected:
    void SetUp() override {
        RenderingTest::SetUp();
        Director::getInstance()->mainLoop(); // the scene is on stage from here
        // The order here fixes the indices in files_: 0 red, 1 green, 2 blue, 3 white.
        // redGreenBlue and whiteSprite pick their pictures by these numbers.
        for (const auto& [name, color] : {std::pair{"red.png", kRed}, std::pair{"green.png", kGreen},
                                          std::pair{"blue.png", kBlue}, std::pair{"white.png", kWhite}}) {
            // A plain copy, because before C++20 a lambda may not capture a structured binding.
            const Color4B c = color;
            files_.push_back(writePicture(folder_ / name, 64, 64, [c](int, int) { return c; }));
        }
    }
    void TearDown() override {
        // The cache is shared by the whole process, so an animation left in it would reach the
        // next test.
        AnimationCache::getInstance()->removeAllAnimations();
        RenderingTest::TearDown();
    }

    // Red for 1 unit, green for 2, blue for 1; 0.1 s a unit.
    Animation* redGreenBlue(int loops) {
        Animation* animation = Animation::create(0.1f, loops);
        // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(animation->addSpriteFrameWithFile(files_[0], 1.0f));
        EXPECT_TRUE(animation->addSpriteFrameWithFile(files_[1], 2.0f));
        EXPECT_TRUE(animation->addSpriteFrameWithFile(files_[2], 1.0f));
        return animation;
    }

    Sprite* whiteSprite() {
        Sprite* sprite = Sprite::create(files_[3]);
        sprite->setPosition(320, 480);
        scene()->addChild(sprite);
        return sprite;
    }

    // Runs frames until the action has taken `steps` steps (the first at elapsed 0) and returns
    // the colour shown.
    Color4B colourAfterSteps(int& stepsTaken, int steps) {
        // Set only by the loop, so steps must be greater than stepsTaken on entry: at least one
        // frame has to be drawn before a pixel can be read.
        RefPtr<Image> frame;
        while (stepsTaken < steps) {
            frame = drawFrame();
            ++stepsTaken;
        }
        return at(*frame, 320, 480);
    }

    std::vector<std::string> files_;
};

TEST_F(AnimateTest, FramesFollowTheirDelaysOverEveryLoop) {
    struct Sample {
        int step; // step n is at (n - 1) / 60 s
        Color4B shown;
    };
    // One loop is red to 0.1 s, green to 0.3 s and blue to 0.4 s. Step 10 is 9/60 = 0.15 s, green;
    // step 28 is 0.45 s, which is 0.05 s into the second loop, red again. The samples stay clear
    // of the exact changeover times, where rounding could decide the colour.
    const Sample samples[] = {
        {1, kRed}, {4, kRed}, {10, kGreen}, {22, kBlue}, {28, kRed}, {40, kGreen}, {46, kBlue}, {48, kBlue},
    };
    Animation* animation = redGreenBlue(2);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.4f);
    Sprite* sprite = whiteSprite();
    Animate* animate = Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.8f);
    sprite->runAction(animate);
    int steps = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(::testing::Message() << "step " << s.step);
        EXPECT_TRUE(colorNear(colourAfterSteps(steps, s.step), s.shown));
    }
    // Step 48 is at 47/60 = 0.783 s, just short of the 0.8 s total; step 50 is at 0.817 s, past
    // it.
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
    colourAfterSteps(steps, 50);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(colorNear(colourAfterSteps(steps, 51), kBlue)) << "the last frame stays";
}

TEST_F(AnimateTest, RestoreOriginalFrameBringsBackThePictureWhenStopped) {
    struct Case {
        bool restore;
        bool stopEarly;
        Color4B after;
    };
    // Step 10 (0.15 s) stops on green, while step 40 (0.65 s) lies well past the single 0.4 s
    // loop. The unlisted pair, no restore and no early stop, is covered by the last picture
    // staying in the test above.
    const Case cases[] = {
        {true, false, kWhite},
        {true, true, kWhite},
        {false, true, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "restore " << c.restore << " early " << c.stopEarly);
        Animation* animation = redGreenBlue(1);
        animation->setRestoreOriginalFrame(c.restore);
        Sprite* sprite = whiteSprite();
        sprite->runAction(Animate::create(animation));
        int steps = 0;
        if (c.stopEarly) {
            colourAfterSteps(steps, 10);
            sprite->stopAllActions();
        } else {
            colourAfterSteps(steps, 40);
        }
        // Draws exactly one more frame, so the pixel shows the state after the action ended or was
        // stopped.
        EXPECT_TRUE(colorNear(colourAfterSteps(steps, steps + 1), c.after));
        EXPECT_EQ(sprite->getContentSize(), Size(64, 64));
        // The next case puts its sprite at the same spot, so this one has to go first.
        sprite->removeFromParent();
    }
}

TEST_F(AnimateTest, ForeverLoopsNeverEnd) {
    Sprite* sprite = whiteSprite();
    sprite->runAction(Animate::create(redGreenBlue(Animation::LOOP_FOREVER)));
    int steps = 0;
    // 10.05 s in: 0.05 s into a loop.
    EXPECT_TRUE(colorNear(colourAfterSteps(steps, 604), kRed));
    // 10.35 s in.
    EXPECT_TRUE(colorNear(colourAfterSteps(steps, 622), kBlue));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
}

TEST_F(AnimateTest, ReverseAndCloneAndTheCache) {
    Animation* animation = redGreenBlue(1);
    AnimationCache::getInstance()->addAnimation(animation, "HairWater");
    Animation* kept = AnimationCache::getInstance()->getAnimation("HairWater");
    ASSERT_EQ(kept, animation);
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("hairwater"), nullptr);

    Sprite* sprite = whiteSprite();
    // The delays 1, 2, 1 read the same backwards, so the changeover times stay put and only red
    // and blue trade places.
    sprite->runAction(Animate::create(kept)->reverse());
    int steps = 0;
    EXPECT_TRUE(colorNear(colourAfterSteps(steps, 1), kBlue));
    EXPECT_TRUE(colorNear(colourAfterSteps(steps, 10), kGreen));
    EXPECT_TRUE(colorNear(colourAfterSteps(steps, 22), kRed));

    Sprite* other = whiteSprite();
    // Moved off the sampled pixel. This sprite is checked by the identity of its picture instead
    // of its colour.
    other->setPosition(100, 100);
    Animate* copy = Animate::create(kept)->clone();
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.4f);
    other->runAction(copy);
    drawFrame();
    EXPECT_TRUE(other->isFrameDisplayed(kept->getFrames()[0].spriteFrame.get()));

    AnimationCache::getInstance()->removeAnimation("HairWater");
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("HairWater"), nullptr);
}

TEST_F(AnimateTest, MissingPicturesAndWrongTargetsAreRefusedSafely) {
    LogCapture log;
    Animation* animation = Animation::create(0.1f);
    EXPECT_FALSE(animation->addSpriteFrameWithFile(path("missing.png")));
    EXPECT_TRUE(animation->getFrames().empty());
    EXPECT_EQ(Animate::create(nullptr), nullptr);

    Node* plain = Node::create();
    scene()->addChild(plain);
    // The action is built without complaint; the refusal is expected as a log line once it meets a
    // target that is not a sprite.
    plain->runAction(Animate::create(redGreenBlue(1)));
    drawFrame();
    drawFrame();
    EXPECT_TRUE(log.contains("sprites only"));
}

} // namespace
} // namespace engine
