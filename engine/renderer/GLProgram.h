#pragma once

#include "engine/base/Create.h"
#include "engine/base/Mat4.h"
#include "engine/base/Ref.h"
#include "engine/renderer/GLContext.h"

#include <GLES2/gl2.h>

#include <map>
#include <string>
#include <string_view>

namespace engine {

// A linked GLSL ES 1.00 program (sources carry their own precision qualifiers).
//
// Fixed vertex inputs, bound to fixed locations before linking:
//   a_position (vec4, location 0), a_color (vec4, location 1), a_texCoord (vec2, location 2).
// Uniforms the renderer sets when present, before each draw:
//   u_MVPMatrix (mat4)  projection * model-view of what is drawn;
//   u_PMatrix   (mat4)  projection only;
//   u_texture   (sampler2D) texture unit 0, the draw's own texture.
// Quads reach the GPU already in world (design point) space, so for them u_MVPMatrix equals
// u_PMatrix. The standard vertex shaders pass v_color and v_texCoord to the fragment shader.
class GLProgram : public Ref {
    friend struct engine::CreateAccess;

public:
    static constexpr GLuint VERTEX_ATTRIB_POSITION = 0;
    static constexpr GLuint VERTEX_ATTRIB_COLOR = 1;
    static constexpr GLuint VERTEX_ATTRIB_TEX_COORD = 2;

    static constexpr const char* ATTRIBUTE_NAME_POSITION = "a_position";
    static constexpr const char* ATTRIBUTE_NAME_COLOR = "a_color";
    static constexpr const char* ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";

    static constexpr const char* UNIFORM_NAME_MVP_MATRIX = "u_MVPMatrix";
    static constexpr const char* UNIFORM_NAME_P_MATRIX = "u_PMatrix";
    static constexpr const char* UNIFORM_NAME_TEXTURE = "u_texture";
    // The alpha-test program discards fragments whose alpha is not above this value.
    static constexpr const char* UNIFORM_NAME_ALPHA_VALUE = "u_alphaValue";

    // Cache names of the standard programs (GLProgramCache compiles them on first request).
    // Texture times vertex colour; vertices transformed by u_MVPMatrix.
    static constexpr const char* SHADER_POSITION_TEXTURE_COLOR = "engine.PositionTextureColor";
    // Texture times vertex colour; vertices already in world space, only u_PMatrix applies.
    static constexpr const char* SHADER_POSITION_TEXTURE_COLOR_NO_MVP = "engine.PositionTextureColor_noMVP";
    // Vertex colour only, by u_MVPMatrix.
    static constexpr const char* SHADER_POSITION_COLOR = "engine.PositionColor";
    // Like position-texture-colour, discarding fragments with alpha <= u_alphaValue.
    static constexpr const char* SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST =
        "engine.PositionTextureColorAlphaTest";

    struct Uniform {
        GLint location = -1;
        GLenum type = 0;
        GLint size = 0;
    };

    // Compiles and links; null (with a log line carrying GL's info log) when either fails.
    // The result is autoreleased. Needs a current GL context.
    static GLProgram* createWithSources(const std::string& vertexSource, const std::string& fragmentSource);

    ~GLProgram() override;

    bool initWithSources(const std::string& vertexSource, const std::string& fragmentSource);

    GLuint getProgram() const { return program_; }
    GLContext::Id getContext() const { return context_; }
    void use() const;

    // Active uniforms by name (arrays also under their bare name); null when absent or optimised away.
    const Uniform* findUniform(std::string_view name) const;
    GLint getUniformLocation(std::string_view name) const;
    GLint getAttribLocation(const std::string& name) const;

    // Sets u_MVPMatrix, u_PMatrix and u_texture (unit 0) where the program has them. Uses the program.
    void setUniformsForBuiltins(const Mat4& projection, const Mat4& modelView) const;

    // Source text of the standard shaders, for programs that pair their own fragment shader with a
    // standard vertex shader.
    static const char* positionTextureColorVertexSource();
    static const char* positionTextureColorNoMvpVertexSource();
    static const char* positionTextureColorFragmentSource();
    static const char* positionColorVertexSource();
    static const char* positionColorFragmentSource();
    static const char* alphaTestFragmentSource();

private:
    GLProgram() = default;
    void collectUniforms();

    GLuint program_ = 0;
    GLContext::Id context_ = 0;
    std::map<std::string, Uniform, std::less<>> uniforms_;
};

} // namespace engine
