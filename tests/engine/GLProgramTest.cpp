/*
 * Checks how shader programs are built, cached and fed with uniforms, mostly by drawing and
 * reading pixels back. A drawing test makes a program state, sets its values, adds a quad between
 * beginFrame and render, and compares chosen pixels of the frame. Failures are judged by the log
 * lines captured around the calls, both in wording and in number. Values set on a state take
 * effect only when a quad using it is drawn, so captures and pixel checks are placed around the
 * render step.
 */
#include "engine/base/LogCapture.h"
#include "engine/renderer/GLCheck.h"
#include "tests/engine/RenderTestSupport.h"

#include <GLES2/gl2.h>

#include <functional>
#include <string>

namespace engine::rendertest {
namespace {

using GLProgramTest = GLTest;

// Shared by the tests that supply their own fragment shader, so that a differing result comes from
// the fragment side. It is filled during static initialisation, before a fixture exists.
const std::string kNoMvpVertex = GLProgram::positionTextureColorNoMvpVertexSource();

TEST_F(GLProgramTest, StandardProgramsCompileOnceWithTheirUniforms) {
    struct Case {
        const char* name;
        std::vector<const char*> uniforms;
    };
    const Case cases[] = {
        {GLProgram::SHADER_POSITION_TEXTURE_COLOR, {"u_MVPMatrix", "u_texture"}},
        {GLProgram::SHADER_POSITION_TEXTURE_COLOR_NO_MVP, {"u_PMatrix", "u_texture"}},
        {GLProgram::SHADER_POSITION_COLOR, {"u_MVPMatrix"}},
        {GLProgram::SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST, {"u_MVPMatrix", "u_texture", "u_alphaValue"}},
    };
    GLProgramCache* cache = GLProgramCache::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLProgram* program = cache->getGLProgram(c.name);
        ASSERT_NE(program, nullptr);
        // Getting the same pointer again shows that the second request did not build another
        // program.
        EXPECT_EQ(cache->getGLProgram(c.name), program);
        for (const char* uniform : c.uniforms) {
            // GL numbers active uniforms from 0 and answers -1 for a name that is undeclared or
            // optimised away, so this also shows that the shader really uses the uniform.
            EXPECT_GE(program->getUniformLocation(uniform), 0) << uniform;
        }
        EXPECT_EQ(program->getAttribLocation("a_position"), 0);
    }
    EXPECT_EQ(cache->getGLProgram("no such program"), nullptr);
}

TEST_F(GLProgramTest, CacheKeepsWhatIsAddedUntilReplacedOrRemoved) {
    GLProgramCache* cache = GLProgramCache::getInstance();
    // Held by a raw pointer on purpose: once the pool is cleared, only the cache can be keeping it
    // alive. The second program sits in a RefPtr because it is added after the clear and has to
    // survive it.
    GLProgram* first =
        GLProgram::createWithSources(kNoMvpVertex, GLProgram::positionTextureColorFragmentSource());
    RefPtr<GLProgram> second =
        GLProgram::createWithSources(kNoMvpVertex, GLProgram::positionTextureColorFragmentSource());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    cache->addGLProgram(first, "brush0x1234");
    AutoreleasePool::getInstance()->clear();
    // The cache's reference keeps it alive past the pool.
    ASSERT_EQ(cache->getGLProgram("brush0x1234"), first);
    // The one reference left is the cache's own, so first must not be touched once its name is
    // given to another program below.
    EXPECT_EQ(first->getReferenceCount(), 1u);
    cache->addGLProgram(second.get(), "brush0x1234");
    EXPECT_EQ(cache->getGLProgram("brush0x1234"), second.get());
    cache->removeGLProgram("brush0x1234");
    EXPECT_EQ(cache->getGLProgram("brush0x1234"), nullptr);
}

TEST_F(GLProgramTest, BrokenSourcesLogGLsComplaintAndGiveNull) {
    const std::string fragment = GLProgram::positionTextureColorFragmentSource();
    struct Case {
        const char* name;
        std::string vertex;
        std::string fragment;
        const char* expected;
    };
    // Each case fails at a different stage: a missing semicolon in the vertex shader, an int
    // assigned to a vec4 in the fragment shader, and two shaders that compile separately but
    // cannot link because nothing writes v_missing.
    const Case cases[] = {
        {"vertex syntax", "void main() { gl_Position = vec4(1.0) }", fragment,
         "vertex shader failed to compile"},
        {"fragment type", kNoMvpVertex, "precision mediump float;\nvoid main() { gl_FragColor = 1; }",
         "fragment shader failed to compile"},
        {"unwritten varying", kNoMvpVertex,
         "precision mediump float;\nvarying vec4 v_missing;\nvoid main() { gl_FragColor = v_missing; }",
         "failed to link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        EXPECT_EQ(GLProgram::createWithSources(c.vertex, c.fragment), nullptr);
        ASSERT_EQ(capture.lines().size(), 1u);
        const std::string line = capture.lines()[0].message;
        EXPECT_NE(line.find(c.expected), std::string::npos) << line;
        // GL's info log follows the colon.
        const size_t colon = line.find(": ");
        ASSERT_NE(colon, std::string::npos);
        // The log text starts at colon + 2, so this asks for at least three characters of it; a
        // bare line end would not pass.
        EXPECT_GT(line.size(), colon + 4) << line;
        EXPECT_EQ(line.find("(no info log)"), std::string::npos) << line;
    }
}

TEST_F(GLProgramTest, UniformsOfEveryKindReachTheShader) {
    // The two textures fill different channels, so their sum in the last case, (51, 153, 0), shows
    // that both units were bound and not swapped for one texture. The summed alpha is clamped to
    // 255.
    Texture2D* first = textureOf({51, 0, 0, 255}, 1, 1);
    Texture2D* second = textureOf({0, 153, 0, 255}, 1, 1);
    struct Case {
        const char* name;
        std::string fragment;
        std::function<void(GLProgramState&)> set;
        Color4B expected;
    };
    const std::string head =
        "precision mediump float;\nvarying lowp vec4 v_color;\nvarying mediump vec2 v_texCoord;\n";
    // GL stores matrices by column, so m[0] to m[3] are the first column, and multiplying by (1,
    // 0, 0, 1) adds the first and last columns. That gives 0.2, 0.4, 0.6 with alpha 1 from the
    // last column; a transposed upload would lose green and blue.
    Mat4 matrix;
    matrix.m[0] = 0.2f;
    matrix.m[1] = 0.4f;
    matrix.m[2] = 0.6f;
    matrix.m[3] = 0.0f;
    // The colour values are multiples of 0.2, which land on whole bytes (0.2 * 255 = 51, 0.8 * 255
    // = 204), so rounding does not blur the comparison.
    const Case cases[] = {
        {"int",
         head + "uniform int u_i;\nvoid main() { gl_FragColor = vec4(float(u_i) / 255.0, 0.0, 0.0, 1.0); }",
         [](GLProgramState& s) { s.setUniformInt("u_i", 51); },
         {51, 0, 0, 255}},
        {"float",
         head + "uniform float u_f;\nvoid main() { gl_FragColor = vec4(0.0, u_f, 0.0, 1.0); }",
         [](GLProgramState& s) { s.setUniformFloat("u_f", 0.4f); },
         {0, 102, 0, 255}},
        {"vec2",
         head + "uniform vec2 u_v;\nvoid main() { gl_FragColor = vec4(u_v, 0.0, 1.0); }",
         [](GLProgramState& s) {
             s.setUniformVec2("u_v", {0.2f, 0.6f});
         },
         {51, 153, 0, 255}},
        {"vec3",
         head + "uniform vec3 u_v;\nvoid main() { gl_FragColor = vec4(u_v, 1.0); }",
         [](GLProgramState& s) { s.setUniformVec3("u_v", 0.6f, 0.4f, 0.2f); },
         {153, 102, 51, 255}},
        {"vec4",
         head + "uniform vec4 u_v;\nvoid main() { gl_FragColor = u_v; }",
         [](GLProgramState& s) { s.setUniformVec4("u_v", 0.2f, 0.4f, 0.6f, 0.8f); },
         {51, 102, 153, 204}},
        {"vec4 colour",
         head + "uniform vec4 u_v;\nvoid main() { gl_FragColor = u_v; }",
         [](GLProgramState& s) { s.setUniformVec4("u_v", Color4F(0.8f, 0.6f, 0.4f, 1.0f)); },
         {204, 153, 102, 255}},
        {"mat4",
         head + "uniform mat4 u_m;\nvoid main() { gl_FragColor = u_m * vec4(1.0, 0.0, 0.0, 1.0); }",
         [matrix](GLProgramState& s) { s.setUniformMat4("u_m", matrix); },
         {51, 102, 153, 255}},
        {"sampler on unit 1",
         head + "uniform sampler2D u_extra;\nvoid main() { gl_FragColor = texture2D(u_extra, v_texCoord); }",
         [first](GLProgramState& s) { s.setUniformTexture("u_extra", 1, first); },
         {51, 0, 0, 255}},
        {"samplers on units 1 and 2",
         head + "uniform sampler2D u_a;\nuniform sampler2D u_b;\nvoid main() {\n"
                "    gl_FragColor = texture2D(u_a, v_texCoord) + texture2D(u_b, v_texCoord);\n}",
         [first, second](GLProgramState& s) {
             // Passes the GL name here and the texture object on the next line, so that both
             // overloads are covered in one draw.
             s.setUniformTexture("u_a", 1, first->getName());
             s.setUniformTexture("u_b", 2, second);
         },
         {51, 153, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLProgram* program = GLProgram::createWithSources(kNoMvpVertex, c.fragment);
        ASSERT_NE(program, nullptr);
        GLProgramState* state = GLProgramState::create(program);
        c.set(*state);
        renderer_->beginFrame();
        // Blending is off so that the shader's output reaches the frame unchanged, alpha included;
        // the vec4 case relies on this for its alpha of 204.
        addQuad(makeQuad({0, 0, 8, 8}), state, 0, 0.0f, BlendFunc::DISABLE);
        renderer_->render();
        EXPECT_TRUE(pixelIs(readFrame(), pixelX(4), pixelY(4), c.expected));
    }
}

TEST_F(GLProgramTest, AValueOfTheWrongKindIsSkippedWithOneLogLine) {
    GLProgram* program = GLProgram::createWithSources(
        kNoMvpVertex, "precision mediump float;\nuniform int u_i;\n"
                      "void main() { gl_FragColor = vec4(float(u_i) / 255.0, 0.0, 0.0, 1.0); }");
    ASSERT_NE(program, nullptr);
    GLProgramState* state = GLProgramState::create(program);
    // The setter accepts the mismatch, because the state cannot refuse it until the value meets
    // the program's int uniform at draw time. That is why the capture starts only after both
    // setters.
    state->setUniformFloat("u_i", 0.5f);
    state->setUniformFloat("u_absent", 0.5f);
    LogCapture capture;
    // Two frames, so that a complaint repeated on each draw would be counted twice.
    for (int frame = 0; frame < 2; ++frame) {
        renderer_->beginFrame();
        addQuad(makeQuad({0, 0, 8, 8}), state, 0, 0.0f, BlendFunc::DISABLE);
        renderer_->render();
    }
    EXPECT_EQ(capture.count("u_i"), 1);
    EXPECT_EQ(capture.count("u_absent"), 0);
    // Uploading a float to an int uniform would raise a GL error, so its absence shows that the
    // mismatch is caught before GL is called.
    EXPECT_EQ(capture.count("OpenGL error"), 0);
    // Uniforms start at 0 after linking, so the skipped value leaves red at 0 and the quad opaque
    // black.
    EXPECT_TRUE(pixelIs(readFrame(), pixelX(4), pixelY(4), {0, 0, 0, 255}));
}

TEST_F(GLProgramTest, AlphaTestDiscardsFragmentsNotAboveTheThreshold) {
    // Texels of alpha 0, 13 (0.05), 128 (0.5) and 255, premultiplied white.
    Texture2D* texture =
        textureOf({0, 0, 0, 0, 13, 13, 13, 13, 128, 128, 128, 128, 255, 255, 255, 255}, 4, 1, true);
    // Nearest sampling keeps each texel's alpha apart; smoothing would mix neighbours and shift
    // which fragments pass the threshold.
    texture->setAliasTexParameters();
    struct Case {
        float threshold;
        bool drawn[4];
    };
    // With threshold 0 the texel of alpha 0 is still dropped, so a fragment equal to the threshold
    // does not pass. At 0.1 the texel of 13/255 (0.05) goes too, and at 0.6 so does 128/255 (0.5).
    const Case cases[] = {{0.0f, {false, true, true, true}},
                          {0.1f, {false, false, true, true}},
                          {0.6f, {false, false, false, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        GLProgramState* state = stateFor(GLProgram::SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST);
        state->setUniformFloat(GLProgram::UNIFORM_NAME_ALPHA_VALUE, c.threshold);
        renderer_->setClearColor({0, 0, 1, 1});
        renderer_->beginFrame();
        // ONE, ZERO: whatever is not discarded replaces the blue, so alpha 0 would show black.
        addQuad(makeQuad({0, 0, 16, 4}), state, texture->getName(), 0.0f, BlendFunc::DISABLE);
        renderer_->render();
        const auto frame = readFrame();
        for (int i = 0; i < 4; ++i) {
            // The quad is 16 wide for 4 texels, so each covers 4 units and is sampled at its
            // middle: 2, 6, 10 and 14. A pixel that is still blue is one that was discarded.
            const bool blue = frame->getPixel(pixelX(i * 4.0f + 2), pixelY(2)) == Color4B(0, 0, 255, 255);
            EXPECT_EQ(!blue, c.drawn[i]) << "texel " << i;
        }
    }
}

TEST_F(GLProgramTest, BothTextureProgramsDrawQuadsAlike) {
    Texture2D* texture = textureOf({10, 200, 30, 255}, 1, 1);
    // One program applies the full matrix in the shader and the other takes only u_PMatrix, yet
    // the same quad has to land on the same pixels.
    for (const char* name :
         {GLProgram::SHADER_POSITION_TEXTURE_COLOR, GLProgram::SHADER_POSITION_TEXTURE_COLOR_NO_MVP}) {
        SCOPED_TRACE(name);
        renderer_->beginFrame();
        addQuad(makeQuad({2, 2, 4, 4}), stateFor(name), texture->getName());
        renderer_->render();
        const auto frame = readFrame();
        EXPECT_TRUE(pixelIs(frame, pixelX(4), pixelY(4), {10, 200, 30, 255}));
        // The quad spans 2 to 6, so 4 lies inside and 7 just outside. A quad placed or scaled
        // wrongly fails one of the two checks.
        EXPECT_TRUE(pixelIs(frame, pixelX(7), pixelY(4), {0, 0, 0, 255}));
    }
}

TEST_F(GLProgramTest, CheckGLErrorNamesTheCodeAndThePlace) {
    // GL keeps an error flag until it is read, so this call also makes sure that no earlier error
    // is mistaken for the one raised below.
    EXPECT_FALSE(checkGLError("before"));
    LogCapture capture;
    // Not a capability GL knows, so it sets GL_INVALID_ENUM, which is the 0x0500 expected in the
    // log line.
    glEnable(0x1234);
    EXPECT_TRUE(checkGLError("after enable"));
    ASSERT_EQ(capture.lines().size(), 1u);
    const std::string line = capture.lines()[0].message;
    // rfind with start position 0 can only match at the beginning, so this is a prefix test.
    EXPECT_EQ(line.rfind("OpenGL error 0x0500 in after enable ", 0), 0u) << line;
    // TestBody is the method that GoogleTest generates for a test, so finding it shows that the
    // line names the calling function.
    EXPECT_NE(line.find("TestBody"), std::string::npos) << line;
    // The previous check consumed the flag, so this one reports nothing and the line count stays
    // at 1.
    EXPECT_FALSE(checkGLError());
    EXPECT_EQ(capture.lines().size(), 1u);
}

} // namespace
} // namespace engine::rendertest
