/*
 * Checks Label in two ways: through the text image it builds, and through the pixels that reach a
 * rendered frame. The layout tests read content size, line count and ink columns without drawing,
 * while the others add labels to the fixture's scene and inspect the result of drawFrame. Limits
 * are loose where glyph shapes decide the number and exact where the label's own box or line
 * height does. The default font file is static state shared by all labels, so the test that
 * changes it also puts it back.
 */
#include "engine/2d/Label.h"
#include "engine/base/LogCapture.h"
#include "tests/engine/RenderingFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

using LabelTest = testing_support::RenderingTest;

// Columns holding ink in the label's text image: the leftmost and the rightmost.
std::pair<int, int> inkColumns(const Image& image) {
    // The starting values are out of range on purpose: an image without ink returns left equal to
    // the width and right equal to -1, so left exceeds right.
    int left = image.getWidth();
    int right = -1;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            // The threshold skips the faint antialiased rim of a glyph, which would otherwise
            // widen the result by a column or so.
            if (image.getPixel(x, y).a > 64) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

TEST_F(LabelTest, DrawsItsTextInItsColour) {
    Label* label = Label::create("Hello", 96.0f);
    ASSERT_NE(label, nullptr);
    label->setColor(Color3B{255, 0, 0});
    label->setPosition(320, 480);
    scene()->addChild(label);

    RefPtr<Image> frame = drawFrame();
    int red = 0;
    int other = 0;
    for (int y = 0; y < frame->getHeight(); ++y) {
        for (int x = 0; x < frame->getWidth(); ++x) {
            const Color4B c = frame->getPixel(x, y);
            // Darker red from antialiased edges falls in neither count. Pixels with noticeable
            // green or blue count as other, so a wrongly coloured glyph fails the test.
            if (c.r > 160 && c.g < 40 && c.b < 40) {
                ++red;
            } else if (c.g > 40 || c.b > 40) {
                ++other;
            }
        }
    }
    EXPECT_GT(red, 30);
    EXPECT_EQ(other, 0);
    // Ink lies within the label's box around its position.
    const Rect box = label->getBoundingBox();
    EXPECT_TRUE(box.containsPoint({320, 480}));
    EXPECT_LT(box.size.height, 200.0f);
    for (int y = 0; y < frame->getHeight(); ++y) {
        for (int x = 0; x < frame->getWidth(); ++x) {
            // Maps a pixel centre to design units at 4 units per pixel. Image rows run downwards
            // and design y runs upwards, hence the flip: column 80 gives x = 322, and row 0 gives
            // the highest y.
            const Vec2 design{(x + 0.5f) * 4.0f, (kFrameHeight - 1 - y + 0.5f) * 4.0f};
            if (frame->getPixel(x, y).r > 100) {
                ASSERT_TRUE(box.containsPoint(design)) << design.x << ", " << design.y;
            }
        }
    }
}

TEST_F(LabelTest, SizeFollowsTheText) {
    Label* label = Label::create("Hi", 32.0f);
    ASSERT_NE(label, nullptr);
    const Size two = label->getContentSize();
    EXPECT_GT(two.width, 0.0f);
    EXPECT_GT(two.height, 20.0f);

    label->setString("Hi there");
    const Size longer = label->getContentSize();
    EXPECT_GT(longer.width, two.width * 2);
    // Height depends on the number of lines and not on the letters, so adding text on the same
    // line leaves it exactly equal.
    EXPECT_EQ(longer.height, two.height);

    label->setString("Hi\nthere");
    EXPECT_EQ(label->getLineCount(), 2);
    EXPECT_EQ(label->getContentSize().height, two.height * 2);

    // The original text goes back first, so that the font size is the sole difference from the
    // first measurement.
    label->setString("Hi");
    label->setFontSize(64.0f);
    // Doubling the size should about double the width; 1.8 leaves room for glyph widths that do
    // not scale exactly.
    EXPECT_GT(label->getContentSize().width, two.width * 1.8f);
}

TEST_F(LabelTest, WrapsWithinItsWidthAndAligns) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    Label* label = Label::create(text, 32.0f, Size(200, 0), Label::HAlign::LEFT);
    ASSERT_NE(label, nullptr);
    EXPECT_GT(label->getLineCount(), 2);
    // The content width is the requested 200, not the width of the longest wrapped line.
    EXPECT_EQ(label->getContentSize().width, 200.0f);
    const auto [left, right] = inkColumns(*label->getTextImage());
    EXPECT_LE(right, 199);
    EXPECT_LT(left, 6);

    struct Case {
        Label::HAlign align;
        int minLeft;
        int maxLeft;
    };
    // "ab" is about 40 pixels wide in a 400-pixel box.
    const Case cases[] = {
        {Label::HAlign::LEFT, 0, 6},
        {Label::HAlign::CENTER, 170, 195},
        {Label::HAlign::RIGHT, 340, 370},
    };
    // The ranges follow from the text width: centred text starts near (400 - 40) / 2 = 180 and
    // right-aligned text near 400 - 40 = 360, with some room for the font's side bearings.
    for (const Case& c : cases) {
        Label* aligned = Label::create("ab", 32.0f, Size(400, 100), c.align, Label::VAlign::CENTER);
        ASSERT_NE(aligned, nullptr);
        EXPECT_EQ(aligned->getContentSize(), Size(400, 100));
        const auto [inkLeft, inkRight] = inkColumns(*aligned->getTextImage());
        EXPECT_GE(inkLeft, c.minLeft) << static_cast<int>(c.align);
        EXPECT_LE(inkLeft, c.maxLeft) << static_cast<int>(c.align);
        // This also rejects an image without ink, for which inkColumns returns 400 and -1.
        EXPECT_GT(inkRight, inkLeft + 20);
    }
}

TEST_F(LabelTest, MissingFontOrEmptyTextDrawsNothing) {
    LogCapture log;
    Label* noFont = Label::create("text", 32.0f, path("no_such_font.ttf"));
    ASSERT_NE(noFont, nullptr);
    EXPECT_TRUE(log.contains("no_such_font.ttf"));
    EXPECT_EQ(noFont->getTextImage(), nullptr);
    noFont->setPosition(320, 480);
    scene()->addChild(noFont);
    Label* empty = Label::create("", 32.0f);
    empty->setPosition(320, 480);
    scene()->addChild(empty);
    EXPECT_EQ(empty->getContentSize(), Size::ZERO);
    // Both labels are in the scene by now, so one frame shows that neither draws anything.
    EXPECT_EQ(countNonBlack(*drawFrame()), 0);

    // A label that began without text must start drawing once it gets some. The other label still
    // has no font, so the new pixels come from this one.
    empty->setString("now");
    EXPECT_GT(countNonBlack(*drawFrame()), 0);
}

TEST_F(LabelTest, DefaultFontComesFromTheSettingFirst) {
    const std::string found = Label::findDefaultFontFile();
    ASSERT_FALSE(found.empty()) << "the DejaVu fonts are needed";
    // The setting wins even when its file does not exist: the label below gets no text image and
    // the log names this file, with no fallback to the font found above.
    Label::setDefaultFontFile(path("missing.ttf"));
    LogCapture log;
    Label* label = Label::create("x", 32.0f);
    EXPECT_EQ(label->getTextImage(), nullptr);
    EXPECT_TRUE(log.contains("missing.ttf"));
    Label::setDefaultFontFile("");
    EXPECT_EQ(Label::findDefaultFontFile(), found);
    // This label was created while the font was missing. Setting new text has to build its image
    // with the font found now.
    label->setString("y");
    EXPECT_NE(label->getTextImage(), nullptr);
}

} // namespace
} // namespace engine
