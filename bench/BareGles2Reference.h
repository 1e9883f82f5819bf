/*
 * Draws a fixed list of sprites through plain GL calls and counts the draw calls. Construction
 * needs a current GL context: it links the program, builds an index buffer long enough for the
 * whole list and reserves the vertex vector. Each submit() then walks the list in order, gathers
 * neighbours that share a texture into that vector, uploads them and draws them through the shared
 * indices. submit() sets neither framebuffer nor viewport; clear() sets both. A failed compile or
 * link leaves the program at 0, which isReady() reports.
 */
#pragma once

// The reference the sprite benchmark measures the engine against: the same quads drawn by a bare
// OpenGL ES 2 program, in the same process and context, with the same shader source, textures,
// blend and clear, and one draw call per run of a texture, as the engine batches them. It pays
// only for what any program drawing these sprites must do: fill the vertices from the sprites'
// places, upload them and draw.

#include "engine/base/Mat4.h"
#include "engine/renderer/GLProgram.h"

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace spritebench {

class BareGles2Reference {
public:
    // A sprite: the centre and size of its quad in design points, and its texture.
    struct Sprite {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        GLuint texture = 0;
    };

    BareGles2Reference(std::vector<Sprite> sprites, float designWidth, float designHeight,
                       GLint viewportWidth, GLint viewportHeight)
        : sprites_(std::move(sprites)), viewportWidth_(viewportWidth), viewportHeight_(viewportHeight) {
        projection_ =
            engine::Mat4::createOrthographic(0.0f, designWidth, 0.0f, designHeight, -1024.0f, 1024.0f);
        // Links before the uniform lookups below, since locations exist only in a linked program.
        program_ = link(engine::GLProgram::positionTextureColorVertexSource(),
                        engine::GLProgram::positionTextureColorFragmentSource());
        mvpLocation_ = glGetUniformLocation(program_, engine::GLProgram::UNIFORM_NAME_MVP_MATRIX);
        textureLocation_ = glGetUniformLocation(program_, engine::GLProgram::UNIFORM_NAME_TEXTURE);
        glGenBuffers(1, &vertexBuffer_);
        glGenBuffers(1, &indexBuffer_);
        std::vector<uint16_t> indices;
        indices.reserve(sprites_.size() * 6);
        // Counts sprites_, not the parameter, which was moved from in the initializer list.
        for (std::size_t i = 0; i < sprites_.size(); ++i) {
            const auto base = static_cast<uint16_t>(i * 4);
            // Two triangles per quad, sharing corners 1 and 2. Quad 1 has base 4 and yields 4, 5,
            // 6 and 6, 5, 7. Sixteen bits reach vertex 65535, the last corner of quad 16383.
            for (int corner : {0, 1, 2, 2, 1, 3}) {
                indices.push_back(static_cast<uint16_t>(base + corner));
            }
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                     indices.data(), GL_STATIC_DRAW);
        // Room for the longest possible run, the whole list under one texture, so the push_backs
        // in submit() never reallocate.
        vertices_.reserve(sprites_.size() * 4);
    }

    // Needs the GL context still current. GL ignores the name 0 here, so an unlinked program does
    // no harm.
    ~BareGles2Reference() {
        glDeleteBuffers(1, &vertexBuffer_);
        glDeleteBuffers(1, &indexBuffer_);
        glDeleteProgram(program_);
    }

    // A copy would hold the same GL names, and both destructors would delete them.
    BareGles2Reference(const BareGles2Reference&) = delete;
    BareGles2Reference& operator=(const BareGles2Reference&) = delete;

    bool isReady() const { return program_ != 0; }

    void clear() const {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, viewportWidth_, viewportHeight_);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Fills the vertices and draws every run of a texture with one call.
    void submit() {
        glUseProgram(program_);
        // Uniforms go to the program in use, so glUseProgram comes first.
        glUniformMatrix4fv(mvpLocation_, 1, GL_FALSE, projection_.m);
        // The sampler takes the number of a texture unit, not a texture name: 0 matches
        // GL_TEXTURE0 below.
        glUniform1i(textureLocation_, 0);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_BLEND);
        // Expects colours already multiplied by their alpha: the source is added whole and only
        // the destination is scaled.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        // The context is shared with the engine, so both buffers are bound again on each call.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(engine::GLProgram::VERTEX_ATTRIB_POSITION);
        glEnableVertexAttribArray(engine::GLProgram::VERTEX_ATTRIB_COLOR);
        glEnableVertexAttribArray(engine::GLProgram::VERTEX_ATTRIB_TEX_COORD);
        std::size_t first = 0;
        while (first < sprites_.size()) {
            std::size_t end = first;
            vertices_.clear();
            // A run ends at the first different texture, even if the earlier one returns later: A,
            // A, B, A gives three runs, of 2, 1 and 1 sprites. The sprite at first always matches
            // itself, so a run is never empty and the outer loop always advances.
            while (end < sprites_.size() && sprites_[end].texture == sprites_[first].texture) {
                const Sprite& s = sprites_[end];
                const float x0 = s.x - s.width * 0.5f;
                const float x1 = s.x + s.width * 0.5f;
                const float y0 = s.y - s.height * 0.5f;
                const float y1 = s.y + s.height * 0.5f;
                // Corners go bottom left, bottom right, top left, top right, the order the indices
                // count on. Design y grows upwards while v is 1 at the bottom edge, so the
                // texture's first row lands at the top.
                vertices_.push_back({x0, y0, 0.0f, 255, 255, 255, 255, 0.0f, 1.0f});
                vertices_.push_back({x1, y0, 0.0f, 255, 255, 255, 255, 1.0f, 1.0f});
                vertices_.push_back({x0, y1, 0.0f, 255, 255, 255, 255, 0.0f, 0.0f});
                vertices_.push_back({x1, y1, 0.0f, 255, 255, 255, 255, 1.0f, 0.0f});
                ++end;
            }
            glBindTexture(GL_TEXTURE_2D, sprites_[first].texture);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                         vertices_.data(), GL_STREAM_DRAW);
            // Attribute pointers are offsets into the buffer bound to GL_ARRAY_BUFFER at the time
            // of the call.
            glVertexAttribPointer(engine::GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(Vertex, x)));
            // Normalized, so a byte of 255 reaches the shader as 1.0.
            glVertexAttribPointer(engine::GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE,
                                  stride, reinterpret_cast<const void*>(offsetof(Vertex, r)));
            glVertexAttribPointer(engine::GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(Vertex, u)));
            // Each run's vertices start at 0 in the fresh upload, so each draw reads the indices
            // from their start: 3 sprites take the first 18.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - first) * 6), GL_UNSIGNED_SHORT, nullptr);
            ++drawCalls_;
            first = end;
        }
    }

    // Returns the calls counted since the last take and starts again from 0.
    int takeDrawCalls() { return std::exchange(drawCalls_, 0); }

private:
    // Tightly laid out in 24 bytes: position at 0, colour at 12, texture coordinates at 16.
    struct Vertex {
        float x, y, z;
        uint8_t r, g, b, a;
        float u, v;
    };

    // Returns 0 on failure, a name GL never gives to a shader.
    static GLuint compile(GLenum kind, const char* source) {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint ok = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (ok != GL_TRUE) {
            glDeleteShader(shader);
            return 0;
        }
        return shader;
    }

    static GLuint link(const char* vertexSource, const char* fragmentSource) {
        const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
        const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
        if (vertex == 0 || fragment == 0) {
            return 0;
        }
        const GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        // Locations bound here take effect at the next link, so they must precede glLinkProgram.
        // They tie the shader's names to the slots submit() enables.
        glBindAttribLocation(program, engine::GLProgram::VERTEX_ATTRIB_POSITION, "a_position");
        glBindAttribLocation(program, engine::GLProgram::VERTEX_ATTRIB_COLOR, "a_color");
        glBindAttribLocation(program, engine::GLProgram::VERTEX_ATTRIB_TEX_COORD, "a_texCoord");
        glLinkProgram(program);
        // An attached shader is only marked for deletion and goes when the program does.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            glDeleteProgram(program);
            return 0;
        }
        return program;
    }

    std::vector<Sprite> sprites_;
    GLint viewportWidth_;
    GLint viewportHeight_;
    engine::Mat4 projection_;
    GLuint program_ = 0;
    GLint mvpLocation_ = -1;
    GLint textureLocation_ = -1;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    std::vector<Vertex> vertices_;
    int drawCalls_ = 0;
};

} // namespace spritebench
