/*
 * Compiles a vertex and a fragment shader, links them into one GL program and uploads the built-in
 * uniforms to it. initWithSources does the building, records the context the program belongs to
 * and then has collectUniforms cache the active uniforms, so later lookups by name need no GL
 * call. The standard shader sources also live here as text, to be compiled like any other source.
 * A current GL context must be registered with GLContext before a program is built.
 */
#include "engine/renderer/GLProgram.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
namespace {

constexpr const char* kTag = "GLProgram";

// Both textured vertex shaders: they differ only in the matrix (kMatrix) applied to the position.
constexpr std::string_view kMatrix = "MATRIX";
constexpr std::string_view kPositionTextureColorVertTemplate = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 MATRIX;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = MATRIX * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

std::string positionTextureColorVert(std::string_view matrixUniform) {
    std::string source(kPositionTextureColorVertTemplate);
    // Replaces both the declaration and the use of the placeholder. The search resumes behind the
    // inserted name, so the inserted text is not scanned again.
    for (std::size_t at = source.find(kMatrix); at != std::string::npos;
         at = source.find(kMatrix, at + matrixUniform.size())) {
        source.replace(at, kMatrix.size(), matrixUniform);
    }
    return source;
}

constexpr const char* kPositionTextureColorFrag = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

constexpr const char* kPositionColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
}
)";

constexpr const char* kPositionColorFrag = R"(
precision mediump float;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

constexpr const char* kAlphaTestFrag = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alphaValue;
void main() {
    vec4 color = texture2D(u_texture, v_texCoord);
    if (color.a <= u_alphaValue) {
        discard;
    }
    gl_FragColor = v_color * color;
}
)";

// Shaders and programs have separate query functions in GL, so the caller must say which kind the
// object is.
std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL counts the terminating NUL in the length, so 1 still means an empty log.
    if (length <= 1) {
        return "(no info log)";
    }
    std::vector<char> text(static_cast<size_t>(length));
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    std::string log(text.data());
    // Drivers often end the log with a newline, which would leave a gap in our own log output.
    while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) {
        log.pop_back();
    }
    return log;
}

// A compiled shader, or 0 after logging GL's complaint.
GLuint compileShader(GLenum type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    if (shader == 0) {
        Log::error(kTag, "glCreateShader failed (no current GL context?)");
        return 0;
    }
    const char* text = source.c_str();
    // The null length array makes GL read the text up to its terminating NUL.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        Log::print(LogPriority::Error, kTag, "%s shader failed to compile: %s",
                   type == GL_VERTEX_SHADER ? "vertex" : "fragment", infoLog(shader, false).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GLProgram* GLProgram::createWithSources(const std::string& vertexSource, const std::string& fragmentSource) {
    return engine::createWith<GLProgram>(&GLProgram::initWithSources, vertexSource, fragmentSource);
}

GLProgram::~GLProgram() {
    // program_ is still 0 when initialisation failed, and then there is nothing to delete.
    if (program_ != 0 && context_ == GLContext::current()) {
        glDeleteProgram(program_);
    }
}

// Each failure path deletes the GL objects made so far and leaves program_ at 0, so the object
// holds either a linked program or none. A second call after a success is refused, as it would
// overwrite the name of the first program.
bool GLProgram::initWithSources(const std::string& vertexSource, const std::string& fragmentSource) {
    if (!Log::check(program_ == 0, "program already initialised")) {
        return false;
    }
    if (!Log::check(GLContext::current() != 0, "compiling a program needs a current GL context")) {
        return false;
    }
    const GLuint vertex = compileShader(GL_VERTEX_SHADER, vertexSource);
    if (vertex == 0) {
        return false;
    }
    const GLuint fragment = compileShader(GL_FRAGMENT_SHADER, fragmentSource);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute bindings take effect at the next link, so they must come before glLinkProgram.
    // Fixed locations let the same vertex layout feed different programs. Binding a name the
    // shader does not have, such as a_texCoord in the position-colour shader, is no error in GL.
    glBindAttribLocation(program, VERTEX_ATTRIB_POSITION, ATTRIBUTE_NAME_POSITION);
    glBindAttribLocation(program, VERTEX_ATTRIB_COLOR, ATTRIBUTE_NAME_COLOR);
    glBindAttribLocation(program, VERTEX_ATTRIB_TEX_COORD, ATTRIBUTE_NAME_TEX_COORD);
    glLinkProgram(program);
    // The program keeps what it needs; the shader objects go at once.
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        Log::print(LogPriority::Error, kTag, "program failed to link: %s", infoLog(program, true).c_str());
        glDeleteProgram(program);
        return false;
    }
    // Members are set only once the link has succeeded, and before collectUniforms, which reads
    // program_. The destructor and GLProgramCache later compare context_ with the current context.
    program_ = program;
    context_ = GLContext::current();
    collectUniforms();
    return true;
}

void GLProgram::collectUniforms() {
    GLint count = 0;
    GLint longest = 0;
    glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program_, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    // The reported maximum includes the NUL. A program without active uniforms reports 0, and the
    // buffer then still gets one byte.
    std::vector<char> name(static_cast<size_t>(longest > 0 ? longest : 1));
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        Uniform uniform;
        glGetActiveUniform(program_, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), &length,
                           &uniform.size, &uniform.type, name.data());
        std::string uniformName(name.data(), static_cast<size_t>(length));
        uniform.location = glGetUniformLocation(program_, uniformName.c_str());
        // GL can list built-in uniforms such as gl_DepthRange as active although they have no
        // location; they cannot be set, so they are left out.
        if (uniform.location < 0) {
            continue;
        }
        // GL reports an array under its first element. An array u_weights of 4 floats arrives as
        // "u_weights[0]" with size 4 and is stored under that name and under "u_weights", both
        // with the same location.
        const size_t bracket = uniformName.find('[');
        if (bracket != std::string::npos) {
            uniforms_[uniformName.substr(0, bracket)] = uniform;
        }
        uniforms_[uniformName] = uniform;
    }
}

void GLProgram::use() const {
    glUseProgram(program_);
}

const GLProgram::Uniform* GLProgram::findUniform(std::string_view name) const {
    // The map's transparent comparator lets a string_view be looked up without building a
    // std::string.
    const auto found = uniforms_.find(name);
    return found == uniforms_.end() ? nullptr : &found->second;
}

GLint GLProgram::getUniformLocation(std::string_view name) const {
    // GL silently ignores glUniform calls at location -1, so the result can be passed on without a
    // test.
    const Uniform* uniform = findUniform(name);
    return uniform == nullptr ? -1 : uniform->location;
}

GLint GLProgram::getAttribLocation(const std::string& name) const {
    // Unlike uniforms, attributes are not cached, so each call asks GL.
    return glGetAttribLocation(program_, name.c_str());
}

void GLProgram::setUniformsForBuiltins(const Mat4& projection, const Mat4& modelView) const {
    // glUniform calls act on the program in use, so this must come first. The program stays in use
    // afterwards.
    use();
    if (const Uniform* mvp = findUniform(UNIFORM_NAME_MVP_MATRIX)) {
        // The shader computes matrix * a_position, so the right-hand factor, the model-view, acts
        // first. ES 2 accepts only GL_FALSE for transpose, which means Mat4::m has to be in
        // column-major order.
        const Mat4 combined = projection * modelView;
        glUniformMatrix4fv(mvp->location, 1, GL_FALSE, combined.m);
    }
    if (const Uniform* p = findUniform(UNIFORM_NAME_P_MATRIX)) {
        glUniformMatrix4fv(p->location, 1, GL_FALSE, projection.m);
    }
    if (const Uniform* texture = findUniform(UNIFORM_NAME_TEXTURE)) {
        // A sampler uniform takes the number of a texture unit, not a texture name.
        glUniform1i(texture->location, 0);
    }
}

const char* GLProgram::positionTextureColorVertexSource() {
    // Built once on the first call and kept for the rest of the program, so the returned pointer
    // stays valid after the function returns.
    static const std::string source = positionTextureColorVert(UNIFORM_NAME_MVP_MATRIX);
    return source.c_str();
}
const char* GLProgram::positionTextureColorNoMvpVertexSource() {
    static const std::string source = positionTextureColorVert(UNIFORM_NAME_P_MATRIX);
    return source.c_str();
}
const char* GLProgram::positionTextureColorFragmentSource() {
    return kPositionTextureColorFrag;
}
const char* GLProgram::positionColorVertexSource() {
    return kPositionColorVert;
}
const char* GLProgram::positionColorFragmentSource() {
    return kPositionColorFrag;
}
const char* GLProgram::alphaTestFragmentSource() {
    return kAlphaTestFrag;
}

} // namespace engine
