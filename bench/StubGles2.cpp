// OpenGL ES 2 entry points that do nothing, for measuring the engine's own CPU work: linked into
// a benchmark program, these definitions take the place of the driver's for every call the engine
// makes, so the real library is never reached and the engine's code is the code that ships. Names
// come from a counter, programs compile and link, framebuffers are complete, and every call is
// counted (stubgl::callCount).
#include "bench/StubGles2.h"

#include <GLES2/gl2.h>

#include <cstdint>

namespace {

// Each entry point adds one before doing anything else, whatever its arguments. A plain integer,
// so the count is exact only while GL calls come from one thread at a time.
std::uint64_t calls = 0;
// Shared by buffers, textures, framebuffers, renderbuffers, shaders and programs. The first name
// handed out is 1, because GL reserves 0 for "no object".
GLuint lastName = 0;

GLuint newName() {
    return ++lastName;
}

// Fills the array with consecutive names: with lastName at 3 and n at 2 it writes 4 and 5. A zero
// or negative n writes nothing.
void newNames(GLsizei n, GLuint* names) {
    for (GLsizei i = 0; i < n; ++i) {
        names[i] = newName();
    }
}

// Writes as many values as the query has in GL, so the caller needs room for four with the
// viewport and scissor box and for one otherwise. No state is tracked: the viewport reads as zeros
// even after glViewport.
void answerInteger(GLenum pname, GLint* data) {
    switch (pname) {
    // Needs its own case: the default answer of 0 would tell a caller that no texture fits.
    case GL_MAX_TEXTURE_SIZE:
        data[0] = 4096;
        break;
    case GL_VIEWPORT:
    case GL_SCISSOR_BOX:
        data[0] = data[1] = data[2] = data[3] = 0;
        break;
    default:
        data[0] = 0;
        break;
    }
}

void answerBoolean(GLenum pname, GLboolean* data) {
    // The colour mask is one flag per channel, so its caller passes room for four; writing four
    // for another query could overrun a single GLboolean.
    const int count = pname == GL_COLOR_WRITEMASK ? 4 : 1;
    for (int i = 0; i < count; ++i) {
        data[i] = GL_TRUE;
    }
}

} // namespace

// Nothing resets the count, so the calls made by one stretch of code are the difference between a
// reading after it and one before it.
std::uint64_t stubgl::callCount() {
    return calls;
}

void GL_APIENTRY glActiveTexture(GLenum) {
    ++calls;
}

void GL_APIENTRY glAttachShader(GLuint, GLuint) {
    ++calls;
}

void GL_APIENTRY glBindAttribLocation(GLuint, GLuint, const GLchar*) {
    ++calls;
}

void GL_APIENTRY glBindBuffer(GLenum, GLuint) {
    ++calls;
}

void GL_APIENTRY glBindFramebuffer(GLenum, GLuint) {
    ++calls;
}

void GL_APIENTRY glBindRenderbuffer(GLenum, GLuint) {
    ++calls;
}

void GL_APIENTRY glBindTexture(GLenum, GLuint) {
    ++calls;
}

void GL_APIENTRY glBlendFunc(GLenum, GLenum) {
    ++calls;
}

void GL_APIENTRY glBufferData(GLenum, GLsizeiptr, const void*, GLenum) {
    ++calls;
}

// Complete whatever is attached, so a caller that checks before drawing carries on.
GLenum GL_APIENTRY glCheckFramebufferStatus(GLenum) {
    ++calls;
    return GL_FRAMEBUFFER_COMPLETE;
}

void GL_APIENTRY glClear(GLbitfield) {
    ++calls;
}

void GL_APIENTRY glClearColor(GLfloat, GLfloat, GLfloat, GLfloat) {
    ++calls;
}

void GL_APIENTRY glClearDepthf(GLfloat) {
    ++calls;
}

void GL_APIENTRY glClearStencil(GLint) {
    ++calls;
}

void GL_APIENTRY glColorMask(GLboolean, GLboolean, GLboolean, GLboolean) {
    ++calls;
}

void GL_APIENTRY glCompileShader(GLuint) {
    ++calls;
}

// The name must not be 0, which GL uses to report that creation failed.
GLuint GL_APIENTRY glCreateProgram(void) {
    ++calls;
    return newName();
}

GLuint GL_APIENTRY glCreateShader(GLenum) {
    ++calls;
    return newName();
}

// Deleted names do not go back to the counter, so a later glGen call continues upwards instead of
// reusing them.
void GL_APIENTRY glDeleteBuffers(GLsizei, const GLuint*) {
    ++calls;
}

void GL_APIENTRY glDeleteFramebuffers(GLsizei, const GLuint*) {
    ++calls;
}

void GL_APIENTRY glDeleteProgram(GLuint) {
    ++calls;
}

void GL_APIENTRY glDeleteRenderbuffers(GLsizei, const GLuint*) {
    ++calls;
}

void GL_APIENTRY glDeleteShader(GLuint) {
    ++calls;
}

void GL_APIENTRY glDeleteTextures(GLsizei, const GLuint*) {
    ++calls;
}

void GL_APIENTRY glDepthMask(GLboolean) {
    ++calls;
}

void GL_APIENTRY glDetachShader(GLuint, GLuint) {
    ++calls;
}

void GL_APIENTRY glDisable(GLenum) {
    ++calls;
}

// Neither indices nor vertices are read, so a draw costs the same for any element count.
void GL_APIENTRY glDrawElements(GLenum, GLsizei, GLenum, const void*) {
    ++calls;
}

void GL_APIENTRY glEnable(GLenum) {
    ++calls;
}

void GL_APIENTRY glEnableVertexAttribArray(GLuint) {
    ++calls;
}

void GL_APIENTRY glFinish(void) {
    ++calls;
}

void GL_APIENTRY glFramebufferRenderbuffer(GLenum, GLenum, GLenum, GLuint) {
    ++calls;
}

void GL_APIENTRY glFramebufferTexture2D(GLenum, GLenum, GLenum, GLuint, GLint) {
    ++calls;
}

// One call in the count, however many names it fills in.
void GL_APIENTRY glGenBuffers(GLsizei n, GLuint* buffers) {
    ++calls;
    newNames(n, buffers);
}

void GL_APIENTRY glGenFramebuffers(GLsizei n, GLuint* framebuffers) {
    ++calls;
    newNames(n, framebuffers);
}

void GL_APIENTRY glGenRenderbuffers(GLsizei n, GLuint* renderbuffers) {
    ++calls;
    newNames(n, renderbuffers);
}

void GL_APIENTRY glGenTextures(GLsizei n, GLuint* textures) {
    ++calls;
    newNames(n, textures);
}

void GL_APIENTRY glGenerateMipmap(GLenum) {
    ++calls;
}

// Leaves every output as the caller set it. A loop bounded by GL_ACTIVE_UNIFORMS does not get
// here, since glGetProgramiv answers 0 for that.
void GL_APIENTRY glGetActiveUniform(GLuint, GLuint, GLsizei, GLsizei*, GLint*, GLenum*, GLchar*) {
    ++calls;
}

// Every attribute is found, and at location 0, even one bound elsewhere through
// glBindAttribLocation; -1 would mean missing.
GLint GL_APIENTRY glGetAttribLocation(GLuint, const GLchar*) {
    ++calls;
    return 0;
}

void GL_APIENTRY glGetBooleanv(GLenum pname, GLboolean* data) {
    ++calls;
    answerBoolean(pname, data);
}

GLenum GL_APIENTRY glGetError(void) {
    ++calls;
    return GL_NO_ERROR;
}

void GL_APIENTRY glGetIntegerv(GLenum pname, GLint* data) {
    ++calls;
    answerInteger(pname, data);
}

void GL_APIENTRY glGetProgramInfoLog(GLuint, GLsizei, GLsizei*, GLchar*) {
    ++calls;
}

// Only the link status is true. Other queries, such as the log length, give 0, which matches
// glGetProgramInfoLog writing nothing.
void GL_APIENTRY glGetProgramiv(GLuint, GLenum pname, GLint* params) {
    ++calls;
    *params = pname == GL_LINK_STATUS ? GL_TRUE : 0;
}

void GL_APIENTRY glGetShaderInfoLog(GLuint, GLsizei, GLsizei*, GLchar*) {
    ++calls;
}

void GL_APIENTRY glGetShaderiv(GLuint, GLenum pname, GLint* params) {
    ++calls;
    *params = pname == GL_COMPILE_STATUS ? GL_TRUE : 0;
}

// The literal lives as long as the program, so callers may keep the pointer. Vendor, version and
// extensions all read the same.
const GLubyte* GL_APIENTRY glGetString(GLenum) {
    ++calls;
    return reinterpret_cast<const GLubyte*>("stub");
}

GLint GL_APIENTRY glGetUniformLocation(GLuint, const GLchar*) {
    ++calls;
    return 0;
}

// Reports disabled even after glEnable, as capabilities are not remembered.
GLboolean GL_APIENTRY glIsEnabled(GLenum) {
    ++calls;
    return GL_FALSE;
}

void GL_APIENTRY glLinkProgram(GLuint) {
    ++calls;
}

void GL_APIENTRY glPixelStorei(GLenum, GLint) {
    ++calls;
}

// The caller's buffer keeps whatever it held before.
void GL_APIENTRY glReadPixels(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*) {
    ++calls;
}

void GL_APIENTRY glRenderbufferStorage(GLenum, GLenum, GLsizei, GLsizei) {
    ++calls;
}

void GL_APIENTRY glScissor(GLint, GLint, GLsizei, GLsizei) {
    ++calls;
}

// The source is not read, so glGetShaderiv reports success for any text.
void GL_APIENTRY glShaderSource(GLuint, GLsizei, const GLchar* const*, const GLint*) {
    ++calls;
}

void GL_APIENTRY glStencilFunc(GLenum, GLint, GLuint) {
    ++calls;
}

void GL_APIENTRY glStencilMask(GLuint) {
    ++calls;
}

void GL_APIENTRY glStencilOp(GLenum, GLenum, GLenum) {
    ++calls;
}

// The pixels are neither read nor copied, so upload time stays out of a measurement.
void GL_APIENTRY glTexImage2D(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*) {
    ++calls;
}

void GL_APIENTRY glTexParameteri(GLenum, GLenum, GLint) {
    ++calls;
}

void GL_APIENTRY glUniform1f(GLint, GLfloat) {
    ++calls;
}

void GL_APIENTRY glUniform1i(GLint, GLint) {
    ++calls;
}

void GL_APIENTRY glUniform2f(GLint, GLfloat, GLfloat) {
    ++calls;
}

void GL_APIENTRY glUniform3fv(GLint, GLsizei, const GLfloat*) {
    ++calls;
}

void GL_APIENTRY glUniform4fv(GLint, GLsizei, const GLfloat*) {
    ++calls;
}

void GL_APIENTRY glUniformMatrix4fv(GLint, GLsizei, GLboolean, const GLfloat*) {
    ++calls;
}

void GL_APIENTRY glUseProgram(GLuint) {
    ++calls;
}

void GL_APIENTRY glVertexAttribPointer(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*) {
    ++calls;
}

void GL_APIENTRY glViewport(GLint, GLint, GLsizei, GLsizei) {
    ++calls;
}
