/*
 * Draws with real OpenGL ES calls into an EglView and reads the pixels back, checking clear
 * colours, row order, resizing and the case where no drawing surface exists. A view has to report
 * that GL is ready before a test issues GL calls or reads pixels. Renderer is used on top of the
 * view where clearing or command handling is under test.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/LogCapture.h"
#include "engine/base/RefPtr.h"
#include "tests/engine/RenderTestSupport.h"

#include <GLES2/gl2.h>

namespace engine::rendertest {
namespace {

class EglViewTest : public ::testing::Test {
protected:
    // Empties the pool after each test, so that autoreleased objects do not live on into the next
    // one.
    void TearDown() override { AutoreleasePool::getInstance()->clear(); }
};

TEST_F(EglViewTest, ClearedFrameReadsBackTheClearColourEverywhere) {
    RefPtr<EglView> view = EglView::create("clear", 40, 24);
    ASSERT_TRUE(view->isOpenGLReady());
    Renderer renderer;
    ASSERT_TRUE(renderer.init(view.get()));
    struct Case {
        Color4F clear;
        Color4B expected;
    };
    // Channels are scaled by 255: 0.2, 0.4 and 0.6 become 51, 102 and 153. The last case shows
    // that alpha is cleared as well.
    const Case cases[] = {{{1, 0, 0, 1}, {255, 0, 0, 255}},
                          {{0.2f, 0.4f, 0.6f, 1.0f}, {51, 102, 153, 255}},
                          {{0, 0, 0, 0}, {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        renderer.setClearColor(c.clear);
        renderer.beginFrame();
        renderer.render();
        Image frame;
        ASSERT_TRUE(view->readPixelsToImage(frame));
        ASSERT_EQ(frame.getWidth(), 40);
        ASSERT_EQ(frame.getHeight(), 24);
        EXPECT_TRUE(frame.hasPremultipliedAlpha());
        int wrong = 0;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 40; ++x) {
                wrong += frame.getPixel(x, y) == c.expected ? 0 : 1;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(EglViewTest, ReadPixelsGivesTheRegionTopRowFirst) {
    RefPtr<EglView> view = EglView::create("region", 16, 16);
    ASSERT_TRUE(view->isOpenGLReady());
    // Only the bottom-left 4 x 2 pixels (GL coordinates) are red.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // glClear honours the scissor box, which limits the second clear to the corner. It is switched
    // off again so that later GL work covers the whole surface.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 4, 2);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    std::vector<uint8_t> rgba;
    ASSERT_TRUE(view->readPixels(0, 0, 4, 4, rgba));
    ASSERT_EQ(rgba.size(), 4u * 4u * 4u);
    // Rows 0 and 1 of the result are the region's top (black), rows 2 and 3 its bottom (red).
    EXPECT_EQ(rgba[0], 0);
    // A row is 4 pixels of 4 bytes, so row r starts at r * 16; adding 12 below reaches the red
    // byte of its fourth pixel.
    EXPECT_EQ(rgba[1 * 16], 0);
    EXPECT_EQ(rgba[2 * 16], 255);
    EXPECT_EQ(rgba[3 * 16 + 12], 255);
}

TEST_F(EglViewTest, ResizingTheFrameResizesThePbuffer) {
    RefPtr<EglView> view = EglView::create("resize", 16, 16);
    ASSERT_TRUE(view->isOpenGLReady());
    view->setFrameSize(40, 30);
    ASSERT_TRUE(view->isOpenGLReady());
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Image frame;
    ASSERT_TRUE(view->readPixelsToImage(frame));
    EXPECT_EQ(frame.getWidth(), 40);
    EXPECT_EQ(frame.getHeight(), 30);
    // Pixel (39, 29) lies outside the old 16 x 16 surface, so finding it green proves that the
    // surface itself grew, not just the reported size.
    EXPECT_TRUE(pixelIs(frame, 39, 29, {0, 255, 0, 255}));
}

TEST_F(EglViewTest, AViewThatCannotDrawLogsAndKeepsItsGeometry) {
    LogCapture capture;
    RefPtr<EglView> view = EglView::create("nothing", 0, 0);
    EXPECT_FALSE(view->isOpenGLReady());
    // One line for the failed creation; the calls that follow must merely be harmless.
    EXPECT_EQ(capture.lines().size(), 1u);
    view->makeCurrent();
    view->swapBuffers();
    view->setFrameSize(20, 10);
    EXPECT_FALSE(view->isOpenGLReady());
    EXPECT_EQ(view->getFrameSize(), Size(20, 10));
    std::vector<uint8_t> rgba;
    EXPECT_FALSE(view->readPixels(0, 0, 1, 1, rgba));
    Renderer renderer;
    EXPECT_FALSE(renderer.init(view.get()));
    // Without GL the renderer takes commands and drops them.
    renderer.beginFrame();
    renderer.addCommand(CustomCommand{0.0f, [] { FAIL() << "ran without GL"; }});
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 0);
}

} // namespace
} // namespace engine::rendertest
