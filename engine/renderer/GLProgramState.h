#pragma once

#include "engine/base/Color.h"
#include "engine/base/Create.h"
#include "engine/base/Mat4.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/Texture2D.h"

#include <GLES2/gl2.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <variant>

namespace engine {

// A program plus uniform values by name, kept per node and sent at each draw. Values persist until
// replaced; a value whose name the program lacks (or optimised away) is skipped, and one whose kind
// does not match the uniform's GLSL type is skipped with one log line.
class GLProgramState : public Ref {
    friend struct engine::CreateAccess;

public:
    struct Sampler {
        int unit = 0;
        GLuint textureId = 0;
        RefPtr<Texture2D> texture;
        GLuint name() const { return texture ? texture->getName() : textureId; }
        bool operator==(const Sampler& o) const { return unit == o.unit && name() == o.name(); }
    };
    using Vec3 = std::array<float, 3>;
    using Vec4 = std::array<float, 4>;
    using Value = std::variant<int, float, Vec2, Vec3, Vec4, Mat4, Sampler>;

    // Autoreleased; null for a null program.
    static GLProgramState* create(GLProgram* program);

    GLProgram* getGLProgram() const { return program_.get(); }
    // Keeps the values; they are sent to the new program by name.
    void setGLProgram(GLProgram* program);

    void setUniformInt(const std::string& name, int value);
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, const Vec2& value);
    void setUniformVec3(const std::string& name, float x, float y, float z);
    void setUniformVec4(const std::string& name, float x, float y, float z, float w);
    void setUniformVec4(const std::string& name, const Color4F& color);
    void setUniformMat4(const std::string& name, const Mat4& value);
    // A sampler reading the texture on the given unit. Unit 0 is the draw's own texture (u_texture),
    // so extra textures take units 1 and up. The Texture2D form keeps the texture alive.
    void setUniformTexture(const std::string& name, int unit, GLuint textureId);
    void setUniformTexture(const std::string& name, int unit, Texture2D* texture);

    const Value* getUniformValue(const std::string& name) const;
    size_t getUniformCount() const { return values_.size(); }

    // Sends every value to the program (which must be in use) and binds the sampler units, leaving
    // unit 0 active. Call after the built-in uniforms so values here win.
    void applyUniforms() const;
    // Same program and same values: draws with either state can share one batch.
    bool isEquivalentTo(const GLProgramState& other) const;

private:
    GLProgramState() = default;
    void set(const std::string& name, Value value);

    RefPtr<GLProgram> program_;
    std::map<std::string, Value> values_;
    mutable std::set<std::string> reported_;
};

} // namespace engine
