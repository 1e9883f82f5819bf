/*
 * Queues commands on a renderer and checks the pixels, the draw call counts and the GL state that
 * result. A usual test calls beginFrame, adds quads, custom commands or groups, calls render, and
 * reads the frame back. Commands are sorted by global z before neighbouring quads with equal
 * texture, program state and blending are joined into one draw call, so the order on screen and
 * the batch count are checked together. The scissor tests go through the renderer's helpers and
 * the view's design scale, and OffscreenTarget supplies a second framebuffer for groups.
 */
#include "engine/base/LogCapture.h"
#include "tests/engine/RenderTestSupport.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace engine::rendertest {
namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

using RendererTest = GLTest;

// Inside each edge of the rectangle the quad's colour shows; one pixel outside, the background.
TEST_F(RendererTest, ColouredQuadCoversExactlyItsDesignRectangleScaledToPixels) {
    const Rect cases[] = {{0, 0, 8, 8}, {20, 30, 10, 12}, {4, 40, 4, 8}, {0, 0, 32, 48}};
    for (const Rect& rect : cases) {
        SCOPED_TRACE(::testing::Message() << rect.origin.x << "," << rect.origin.y << " " << rect.size.width
                                          << "x" << rect.size.height);
        renderer_->beginFrame();
        addQuad(makeQuad(rect, kRed), colourState());
        renderer_->render();
        const auto frame = readFrame();
        // The bounds are the first and last covered pixels. For {20, 30, 10, 12} they are columns
        // 40 to 59 and, as rows count from the top, rows 96 - 84 = 12 to 95 - 60 = 35.
        const int left = static_cast<int>(rect.getMinX() * 2);
        const int right = static_cast<int>(rect.getMaxX() * 2) - 1;
        const int top = kFrameHeight - static_cast<int>(rect.getMaxY() * 2);
        const int bottom = kFrameHeight - 1 - static_cast<int>(rect.getMinY() * 2);
        EXPECT_TRUE(pixelIs(frame, left, top, kRed));
        EXPECT_TRUE(pixelIs(frame, right, top, kRed));
        EXPECT_TRUE(pixelIs(frame, left, bottom, kRed));
        EXPECT_TRUE(pixelIs(frame, right, bottom, kRed));
        // A rectangle touching the frame's edge has no pixel outside it on that side; for the
        // full-frame case all four outer checks are skipped.
        if (left > 0) {
            EXPECT_TRUE(pixelIs(frame, left - 1, bottom, kBlack));
        }
        if (right < kFrameWidth - 1) {
            EXPECT_TRUE(pixelIs(frame, right + 1, top, kBlack));
        }
        if (top > 0) {
            EXPECT_TRUE(pixelIs(frame, left, top - 1, kBlack));
        }
        if (bottom < kFrameHeight - 1) {
            EXPECT_TRUE(pixelIs(frame, right, bottom + 1, kBlack));
        }
    }
}

TEST_F(RendererTest, TexturedQuadShowsThePictureUpright) {
    // Top row red, green; bottom row blue, white.
    Texture2D* texture =
        textureOf({255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}, 2, 2);
    ASSERT_NE(texture, nullptr);
    // Nearest sampling gives four hard quarters of 32 x 48 pixels; linear sampling would blend the
    // 2 x 2 picture across the whole frame.
    texture->setAliasTexParameters();
    renderer_->beginFrame();
    addQuad(makeQuad({0, 0, kDesignWidth, kDesignHeight}), textureState(), texture->getName());
    renderer_->render();
    const auto frame = readFrame();
    EXPECT_TRUE(pixelIs(frame, 10, 10, kRed));
    EXPECT_TRUE(pixelIs(frame, 54, 10, kGreen));
    EXPECT_TRUE(pixelIs(frame, 10, 86, kBlue));
    EXPECT_TRUE(pixelIs(frame, 54, 86, kWhite));
}

TEST_F(RendererTest, VertexColourTintsTheTexture) {
    // A white texel leaves the product of texture and vertex colour equal to the vertex colour.
    Texture2D* texture = textureOf({255, 255, 255, 255}, 1, 1);
    ASSERT_NE(texture, nullptr);
    renderer_->beginFrame();
    addQuad(makeQuad({0, 0, 16, 16}, {255, 128, 0, 255}), textureState(), texture->getName());
    renderer_->render();
    EXPECT_TRUE(pixelIs(readFrame(), pixelX(8), pixelY(8), {255, 128, 0, 255}));
}

TEST_F(RendererTest, ModelViewPlacesTheQuadInWorldSpace) {
    struct Case {
        const char* name;
        Rect local;
        Mat4 modelView;
        Rect world;
    };
    // Matrix products apply from the right. In the second case 4 x 4 is scaled to 8 x 12 and then
    // moved to (2, 3); the other order would start it at (4, 9). In the third, the turn takes (x,
    // y) to (-y, x), so 4 x 2 covers x -2 to 0 and y 0 to 4 before the move by 10.
    const Case cases[] = {
        {"translate", {0, 0, 4, 4}, Mat4::createTranslation(10, 20), {10, 20, 4, 4}},
        {"scale then translate",
         {0, 0, 4, 4},
         Mat4::createTranslation(2, 3) * Mat4::createScale(2, 3),
         {2, 3, 8, 12}},
        {"rotate a quarter turn",
         {0, 0, 4, 2},
         Mat4::createTranslation(10, 10) * Mat4::createRotationZ(M_PI / 2),
         {8, 10, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer_->beginFrame();
        addQuad(makeQuad(c.local, kGreen), colourState(), 0, 0.0f, BlendFunc::ALPHA_PREMULTIPLIED,
                c.modelView);
        renderer_->render();
        const auto frame = readFrame();
        EXPECT_TRUE(pixelIs(frame, pixelX(c.world.getMidX()), pixelY(c.world.getMidY()), kGreen));
        // A quarter point is half a pixel, so these two samples are the corner pixels themselves.
        EXPECT_TRUE(
            pixelIs(frame, pixelX(c.world.getMinX() + 0.25f), pixelY(c.world.getMinY() + 0.25f), kGreen));
        EXPECT_TRUE(
            pixelIs(frame, pixelX(c.world.getMaxX() - 0.25f), pixelY(c.world.getMaxY() - 0.25f), kGreen));
        // Half a point is one pixel, so these samples lie directly outside the right and bottom
        // edges.
        EXPECT_TRUE(pixelIs(frame, pixelX(c.world.getMaxX() + 0.5f), pixelY(c.world.getMidY()), kBlack));
        EXPECT_TRUE(pixelIs(frame, pixelX(c.world.getMidX()), pixelY(c.world.getMinY() - 0.5f), kBlack));
    }
}

TEST_F(RendererTest, GlobalZOrdersCommandsAndEqualZKeepsSubmissionOrder) {
    struct Case {
        float firstZ;
        float secondZ;
        Color4B onTop;
    };
    // The first command is red, the second blue; both cover the same square.
    const Case cases[] = {
        {1.0f, 0.0f, kRed}, {0.0f, 0.0f, kBlue}, {-1.0f, -2.0f, kRed}, {-5.0f, 3.0f, kBlue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.firstZ << " then " << c.secondZ);
        renderer_->beginFrame();
        addQuad(makeQuad({0, 0, 8, 8}, kRed), colourState(), 0, c.firstZ);
        addQuad(makeQuad({0, 0, 8, 8}, kBlue), colourState(), 0, c.secondZ);
        renderer_->render();
        // A higher z is drawn later and so ends on top: with 1 then 0 the red wins although it was
        // queued first. With 0 and 0 the later blue wins.
        EXPECT_TRUE(pixelIs(readFrame(), pixelX(4), pixelY(4), c.onTop));
    }
}

TEST_F(RendererTest, ConsecutiveQuadsSharingTextureProgramAndBlendShareOneDrawCall) {
    Texture2D* red = textureOf({255, 0, 0, 255}, 1, 1);
    Texture2D* blue = textureOf({0, 0, 255, 255}, 1, 1);
    GLProgramState* shared = textureState();
    // A separate object with the same program and values: batching has to compare what states
    // hold, not their addresses.
    GLProgramState* equivalent = textureState();
    GLProgramState* differentValue = textureState();
    // One differing uniform is enough to keep two states apart, even with the same program.
    differentValue->setUniformFloat("u_unused", 1.0f);
    constexpr int kCount = 6;

    struct Case {
        const char* name;
        std::function<Texture2D*(int)> texture;
        std::function<GLProgramState*(int)> state;
        std::function<BlendFunc(int)> blend;
        int batches;
    };
    // Both helpers turn plain values into functions of the quad's index, so one loop can drive all
    // cases: always ignores the index, alternate switches on its parity.
    auto always = [](auto value) { return [value](int) { return value; }; };
    auto alternate = [](auto a, auto b) { return [a, b](int i) { return i % 2 == 0 ? a : b; }; };
    const Case cases[] = {
        {"one texture", always(red), always(shared), always(BlendFunc::ALPHA_PREMULTIPLIED), 1},
        {"alternating textures", alternate(red, blue), always(shared), always(BlendFunc::ALPHA_PREMULTIPLIED),
         kCount},
        {"alternating blend", always(red), always(shared),
         alternate(BlendFunc::ALPHA_PREMULTIPLIED, BlendFunc::DISABLE), kCount},
        {"equivalent states", always(red), alternate(shared, equivalent),
         always(BlendFunc::ALPHA_PREMULTIPLIED), 1},
        {"states with other values", always(red), alternate(shared, differentValue),
         always(BlendFunc::ALPHA_PREMULTIPLIED), kCount},
        {"two runs", [&](int i) { return i < 3 ? red : blue; }, always(shared),
         always(BlendFunc::ALPHA_PREMULTIPLIED), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer_->beginFrame();
        for (int i = 0; i < kCount; ++i) {
            // Quads are 4 wide at steps of 5, so they do not touch, and the last one ends at 29 of
            // the 32 design points.
            addQuad(makeQuad({i * 5.0f, 0, 4, 4}), c.state(i), c.texture(i)->getName(), 0.0f, c.blend(i));
        }
        renderer_->render();
        // Alternating any one property breaks the run at every quad, giving 6 batches. Quads 0 to
        // 2 red and 3 to 5 blue make 2.
        EXPECT_EQ(renderer_->getDrawnBatches(), c.batches);
        // Four vertices a quad, however the quads are split into batches.
        EXPECT_EQ(renderer_->getDrawnVertices(), kCount * 4);
        // Every quad of a batch made it to the frame with its own texture.
        const auto frame = readFrame();
        for (int i = 0; i < kCount; ++i) {
            // The textures are opaque, so the alternating blend functions both show the texture's
            // plain colour.
            const Color4B expected = c.texture(i) == red ? kRed : kBlue;
            EXPECT_TRUE(pixelIs(frame, pixelX(i * 5.0f + 2), pixelY(2), expected)) << "quad " << i;
        }
    }
}

TEST_F(RendererTest, RunsOfEqualQuadsKeepTheirPlaceAmongOtherCommands) {
    Texture2D* red = textureOf({255, 0, 0, 255}, 1, 1);
    Texture2D* blue = textureOf({0, 0, 255, 255}, 1, 1);
    GLProgramState* state = textureState();
    // Red squares in a row with a wide blue one submitted among them but drawn first (lower z):
    // the reds still go in one draw call, over the blue.
    renderer_->beginFrame();
    addQuad(makeQuad({0, 0, 4, 4}), state, red->getName());
    addQuad(makeQuad({5, 0, 4, 4}), state, red->getName());
    addQuad(makeQuad({0, 0, 16, 4}), state, blue->getName(), -1.0f);
    addQuad(makeQuad({10, 0, 4, 4}), state, red->getName());
    renderer_->render();
    // Sorting comes before joining: blue at z -1 moves to the front, which leaves the three reds
    // next to each other.
    EXPECT_EQ(renderer_->getDrawnBatches(), 2);
    auto frame = readFrame();
    for (float x : {2.0f, 7.0f, 12.0f}) {
        EXPECT_TRUE(pixelIs(frame, pixelX(x), pixelY(2), kRed)) << x;
    }
    // The last red ends at x = 14 and the blue strip at 16, so 15.5 shows the blue beneath.
    EXPECT_TRUE(pixelIs(frame, pixelX(15.5f), pixelY(2), kBlue));

    // Red, blue over it, red again, all at one z: the last red is on top, in a draw call of its own.
    renderer_->beginFrame();
    addQuad(makeQuad({0, 0, 4, 4}), state, red->getName());
    addQuad(makeQuad({0, 0, 4, 4}), state, blue->getName());
    addQuad(makeQuad({0, 0, 4, 4}), state, red->getName());
    renderer_->render();
    // Joining the two red quads ahead of the blue would save a draw call but leave blue on top, so
    // only neighbours in draw order may be joined.
    EXPECT_EQ(renderer_->getDrawnBatches(), 3);
    EXPECT_TRUE(pixelIs(readFrame(), pixelX(2), pixelY(2), kRed));
}

TEST_F(RendererTest, CustomCommandEndsTheBatchAndLongBatchesSplit) {
    Texture2D* texture = textureOf({255, 0, 0, 255}, 1, 1);
    GLProgramState* state = textureState();
    renderer_->beginFrame();
    addQuad(makeQuad({0, 0, 4, 4}), state, texture->getName());
    // Even an empty function splits the two quads, since the renderer cannot know whether it
    // changes GL state or draws.
    renderer_->addCommand(CustomCommand{0.0f, [] {}});
    addQuad(makeQuad({5, 0, 4, 4}), state, texture->getName());
    renderer_->render();
    EXPECT_EQ(renderer_->getDrawnBatches(), 2);

    renderer_->beginFrame();
    // One quad more than a batch can hold, in a single command, so the renderer must split within
    // a command and not just between commands.
    std::vector<Quad> many(Renderer::kMaxQuadsPerBatch + 1, makeQuad({0, 0, 1, 1}));
    QuadCommand command;
    command.textureId = texture->getName();
    command.programState = state;
    // The command points into the vector, which stays alive and unchanged until render has
    // returned.
    command.quads = many.data();
    command.quadCount = many.size();
    renderer_->addCommand(command);
    renderer_->render();
    EXPECT_EQ(renderer_->getDrawnBatches(), 2);
    EXPECT_EQ(renderer_->getDrawnVertices(), static_cast<int>(many.size() * 4));
}

TEST_F(RendererTest, StatisticsStartAgainEachFrame) {
    renderer_->beginFrame();
    addQuad(makeQuad({0, 0, 4, 4}), colourState());
    renderer_->render();
    EXPECT_EQ(renderer_->getDrawnBatches(), 1);
    renderer_->beginFrame();
    // beginFrame alone sets the counters back, before anything new is drawn.
    EXPECT_EQ(renderer_->getDrawnBatches(), 0);
    EXPECT_EQ(renderer_->getDrawnVertices(), 0);
}

TEST_F(RendererTest, BlendFunctionsShowInPixels) {
    renderer_->setClearColor({0.0f, 0.0f, 1.0f, 1.0f});
    // Half-transparent red, premultiplied, over opaque blue.
    const Color4B source{128, 0, 0, 128};
    struct Case {
        BlendFunc blend;
        Color4B expected;
    };
    // Each result is source times the first factor plus background times the second. For
    // premultiplied red over blue, blue keeps 255 * 127 / 255 = 127 and alpha is 128 + 127 = 255.
    // The non-premultiplied function scales the source by its alpha again, so red falls to 64 and
    // alpha to 64 + 127 = 191.
    const Case cases[] = {
        {BlendFunc::DISABLE, {128, 0, 0, 128}},
        {BlendFunc::ALPHA_PREMULTIPLIED, {128, 0, 127, 255}},
        {{BlendFactor::ONE, BlendFactor::ONE}, {128, 0, 255, 255}},
        {{BlendFactor::ZERO, BlendFactor::SRC_ALPHA}, {0, 0, 128, 128}},
        {BlendFunc::ALPHA_NON_PREMULTIPLIED, {64, 0, 127, 191}},
        {{BlendFactor::ZERO, BlendFactor::ZERO}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.blend.src << ", " << c.blend.dst);
        renderer_->beginFrame();
        addQuad(makeQuad({0, 0, 8, 8}, source), colourState(), 0, 0.0f, c.blend);
        renderer_->render();
        const auto frame = readFrame();
        EXPECT_TRUE(pixelIs(frame, pixelX(4), pixelY(4), c.expected, 2));
        // The quad ends at x = 8, so x = 12 shows the clear colour, untouched by the blend
        // function under test.
        EXPECT_TRUE(pixelIs(frame, pixelX(12), pixelY(4), kBlue));
    }
}

TEST_F(RendererTest, CustomCommandsRunInDrawOrderAndCanScissorWhatFollows) {
    std::vector<int> batchesSeenByCustom;
    renderer_->beginFrame();
    addQuad(makeQuad({0, 0, kDesignWidth, kDesignHeight}, kRed), colourState());
    renderer_->addCommand(CustomCommand{0.0f, [&] {
                                            // The count is read while render is running: the quad
                                            // queued before this command must already be drawn, so
                                            // the first value is 1 and the second 2.
                                            batchesSeenByCustom.push_back(renderer_->getDrawnBatches());
                                            // Saves the current state, scissor off, for the second
                                            // custom command to restore; without that pop the
                                            // green quad at the origin would be cut away.
                                            renderer_->pushScissor();
                                            renderer_->setScissorRect({8, 8, 8, 8});
                                        }});
    addQuad(makeQuad({0, 0, kDesignWidth, kDesignHeight}, kBlue), colourState());
    renderer_->addCommand(CustomCommand{0.0f, [&] {
                                            batchesSeenByCustom.push_back(renderer_->getDrawnBatches());
                                            renderer_->popScissor();
                                        }});
    addQuad(makeQuad({0, 0, 4, 4}, kGreen), colourState());
    renderer_->render();

    // Each custom command ran after what came before it had been drawn.
    EXPECT_EQ(batchesSeenByCustom, (std::vector<int>{1, 2}));
    const auto frame = readFrame();
    // Blue shows inside the 8 to 16 point box and the first red outside it, at (20, 20). Green at
    // (2, 2) is outside the box too, so it proves that the scissor was lifted in time.
    EXPECT_TRUE(pixelIs(frame, pixelX(12), pixelY(12), kBlue));
    EXPECT_TRUE(pixelIs(frame, pixelX(20), pixelY(20), kRed));
    EXPECT_TRUE(pixelIs(frame, pixelX(2), pixelY(2), kGreen));
    EXPECT_FALSE(renderer_->isScissorEnabled());
}

TEST_F(RendererTest, ScissorHelpersWorkInPointsOfTheView) {
    struct Case {
        Size design;
        Rect points;
        GLint pixels[4];
    };
    // 32 x 48 on 64 x 96: two pixels a point. 32 x 32 on 64 x 96 (no border): three pixels a
    // point, the design box centred, overhanging 16 pixels on each side.
    const Case cases[] = {
        {{32, 48}, {3, 5, 10, 7}, {6, 10, 20, 14}},
        {{32, 48}, {13, 12, -10, -7}, {6, 10, 20, 14}},
        {{32, 32}, {10, 0, 4, 4}, {14, 0, 12, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.design.width << "x" << c.design.height);
        // In the third case the offset is (64 - 96) / 2 = -16 pixels, so x = 10 becomes 30 - 16 =
        // 14 and a size of 4 becomes 12. The second case gives the first rectangle from its
        // opposite corner with negative sizes and must lead to the same pixels.
        view_->setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::NO_BORDER);
        renderer_->beginFrame();
        EXPECT_FALSE(renderer_->isScissorEnabled());
        renderer_->setScissorRect(c.points);
        EXPECT_TRUE(renderer_->isScissorEnabled());
        GLint box[4] = {};
        // Asks GL itself, so the test sees the box in effect and not the renderer's record of it.
        // GL counts y from the bottom as design points do, so y needs no flip.
        glGetIntegerv(GL_SCISSOR_BOX, box);
        EXPECT_EQ(std::vector<GLint>(box, box + 4), std::vector<GLint>(c.pixels, c.pixels + 4));
        // Reading back must undo scale and offset, (14 + 16) / 3 = 10, and return a rectangle with
        // positive sizes.
        const Rect back = renderer_->getScissorRect();
        EXPECT_FLOAT_EQ(back.getMinX(), std::min(c.points.getMinX(), c.points.getMaxX()));
        EXPECT_FLOAT_EQ(back.getMinY(), std::min(c.points.getMinY(), c.points.getMaxY()));
        EXPECT_FLOAT_EQ(back.size.width, std::abs(c.points.size.width));
        EXPECT_FLOAT_EQ(back.size.height, std::abs(c.points.size.height));

        renderer_->pushScissor();
        // Both the rectangle and the enabled flag change after the push, so the pop has to bring
        // back both.
        renderer_->setScissorRect({0, 0, 1, 1});
        renderer_->disableScissor();
        EXPECT_FALSE(renderer_->isScissorEnabled());
        renderer_->popScissor();
        EXPECT_TRUE(renderer_->isScissorEnabled());
        EXPECT_EQ(renderer_->getScissorRect(), back);
        // Switched off again because the next case starts by expecting no scissor.
        renderer_->disableScissor();
    }
}

TEST_F(RendererTest, NoBorderPolicyCropsTheDesignBoxAroundItsCentre) {
    // 32 x 32 points on 64 x 96 pixels: scale 3, so 96 x 96 pixels of which the middle 64 show.
    view_->setDesignResolutionSize(32, 32, ResolutionPolicy::NO_BORDER);
    const Vec2 origin = view_->getVisibleOrigin();
    // The box overhangs by 16 pixels on the left, which is 16 / 3 points at scale 3.
    ASSERT_NEAR(origin.x, 16.0f / 3.0f, 1e-4);
    renderer_->beginFrame();
    // Two points at scale 3 are 6 pixels, so the strip fills columns 0 to 5 from the visible edge.
    addQuad(makeQuad({origin.x, 0, 2, 32}, kRed), colourState());
    renderer_->render();
    const auto frame = readFrame();
    EXPECT_TRUE(pixelIs(frame, 0, 50, kRed));
    EXPECT_TRUE(pixelIs(frame, 5, 50, kRed));
    EXPECT_TRUE(pixelIs(frame, 7, 50, kBlack));
}

// A framebuffer with a colour texture, as render textures have.
class OffscreenTarget {
public:
    // Needs a current GL context. Width and height serve for the texture, the viewport and the
    // read-back alike.
    OffscreenTarget(int width, int height) : width_(width), height_(height) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps, and this texture has a single level.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // Leaves the view's own framebuffer bound, as the renderer under test should not start on
        // this one.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // A test keeps the object as a local, so it is destroyed before TearDown gives up the context.
    ~OffscreenTarget() {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &texture_);
    }
    // A copy would delete the same GL names a second time.
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool complete() const { return complete_; }
    RenderTarget target() const {
        RenderTarget t;
        t.framebuffer = framebuffer_;
        t.viewportWidth = width_;
        t.viewportHeight = height_;
        // One unit is one pixel with the origin at the lower left, so the target has its own
        // points, independent of the view's design scale.
        t.projection = Mat4::createOrthographic(0, float(width_), 0, float(height_), -1024, 1024);
        return t;
    }
    // Pixels are read from the bound framebuffer, so the target is bound for the read and the
    // view's framebuffer afterwards. The colours are marked as premultiplied, matching what
    // blending left in the texture.
    std::unique_ptr<Image> read(const EglView& view) const {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(view.readPixels(0, 0, width_, height_, rgba));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        auto image = std::make_unique<Image>();
        EXPECT_TRUE(image->initWithRawData(std::move(rgba), width_, height_, true));
        return image;
    }

private:
    int width_;
    int height_;
    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
    bool complete_ = false;
};

TEST_F(RendererTest, GroupWithTargetDrawsIntoItAndRestoresTheFrame) {
    OffscreenTarget offscreen(16, 16);
    ASSERT_TRUE(offscreen.complete());
    renderer_->beginFrame();
    renderer_->pushGroup(GroupCommand{0.0f, offscreen.target()});
    // The new texture has undefined content, so it is cleared first, from inside the group, when
    // the target is the one bound.
    renderer_->addCommand(CustomCommand{0.0f, [] {
                                            glClearColor(0, 0, 0, 0);
                                            glClear(GL_COLOR_BUFFER_BIT);
                                        }});
    // A strip along the target's bottom edge, in the target's own points.
    addQuad(makeQuad({0, 0, 16, 4}, kGreen), colourState());
    // Commands go into the group for as long as it is open; the red quad after popGroup belongs to
    // the frame again.
    EXPECT_EQ(renderer_->getOpenGroupCount(), 1);
    renderer_->popGroup();
    addQuad(makeQuad({0, 0, 4, 4}, kRed), colourState());
    renderer_->render();

    // Read back upright: the bottom strip is in the last rows.
    const auto texture = offscreen.read(*view_);
    // A strip 4 high covers the last rows, 12 to 15; row 11 is the first one still clear.
    EXPECT_TRUE(pixelIs(texture, 8, 15, kGreen));
    EXPECT_TRUE(pixelIs(texture, 8, 12, kGreen));
    EXPECT_TRUE(pixelIs(texture, 8, 11, {0, 0, 0, 0}));
    EXPECT_TRUE(pixelIs(texture, 8, 0, {0, 0, 0, 0}));
    // The frame got only what lay outside the group, at the view's scale.
    const auto frame = readFrame();
    EXPECT_TRUE(pixelIs(frame, pixelX(2), pixelY(2), kRed));
    // The green strip is 16 points wide, so it would show at (10, 1) if the group had leaked into
    // the frame.
    EXPECT_TRUE(pixelIs(frame, pixelX(10), pixelY(1), kBlack));
}

TEST_F(RendererTest, GroupIsDrawnAtItsGlobalZWithItsCommandsSortedInside) {
    renderer_->beginFrame();
    addQuad(makeQuad({0, 0, 8, 8}, kRed), colourState(), 0, 0.0f);
    // Without a target the group draws into the current framebuffer. Its z of -1 places it as a
    // whole below the red quad, though it is queued later.
    renderer_->pushGroup(GroupCommand{-1.0f, std::nullopt});
    addQuad(makeQuad({0, 0, 16, 16}, kGreen), colourState(), 0, 5.0f);
    addQuad(makeQuad({0, 0, 16, 16}, kBlue), colourState(), 0, -5.0f);
    renderer_->popGroup();
    renderer_->render();
    const auto frame = readFrame();
    // The z of 5 counts inside the group only; if it were compared with the red quad's 0, green
    // would cover this pixel.
    EXPECT_TRUE(pixelIs(frame, pixelX(4), pixelY(4), kRed));
    EXPECT_TRUE(pixelIs(frame, pixelX(12), pixelY(12), kGreen));
}

TEST_F(RendererTest, RenderIsRefusedWhileAGroupIsOpen) {
    renderer_->beginFrame();
    renderer_->pushGroup(GroupCommand{});
    addQuad(makeQuad({0, 0, 8, 8}, kRed), colourState());
    {
        // Limited to this block, so the capture covers just the refused render.
        LogCapture capture;
        renderer_->render();
        EXPECT_TRUE(capture.contains("group"));
    }
    // The refusal draws nothing and also keeps the queue: the same quad appears below once the
    // group is closed, without being added again.
    EXPECT_EQ(renderer_->getDrawnBatches(), 0);
    renderer_->popGroup();
    renderer_->render();
    EXPECT_EQ(renderer_->getDrawnBatches(), 1);
    EXPECT_TRUE(pixelIs(readFrame(), pixelX(4), pixelY(4), kRed));
}

TEST_F(RendererTest, RenderOutsideAFrameAndFromACustomCommandDrawsAtOnce) {
    // No beginFrame here: clearing, queuing and rendering must work on their own as well.
    renderer_->clear();
    addQuad(makeQuad({0, 0, 8, 8}, kRed), colourState());
    renderer_->render();
    EXPECT_TRUE(pixelIs(readFrame(), pixelX(4), pixelY(4), kRed));

    // A command that queues and renders more in the middle of a render.
    renderer_->beginFrame();
    renderer_->addCommand(CustomCommand{0.0f, [&] {
                                            addQuad(makeQuad({0, 0, 16, 8}, kBlue), colourState());
                                            // The inner render must draw the blue quad at once and
                                            // leave the outer queue alone. Then the green quad
                                            // still follows and covers the left half; a blue quad
                                            // put off to the end would hide it, and a lost queue
                                            // would leave it out.
                                            renderer_->render();
                                        }});
    addQuad(makeQuad({0, 0, 8, 8}, kGreen), colourState());
    renderer_->render();
    const auto frame = readFrame();
    EXPECT_TRUE(pixelIs(frame, pixelX(12), pixelY(4), kBlue));
    EXPECT_TRUE(pixelIs(frame, pixelX(4), pixelY(4), kGreen));
}

} // namespace
} // namespace engine::rendertest
