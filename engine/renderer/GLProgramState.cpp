/*
 * Records uniform values by name and uploads them to a program when asked. The setters make no GL
 * calls, so they need no current context; they all end in set, where the last value for a name
 * wins. applyUniforms matches each value with the program's cached uniform, checks the type and
 * issues the fitting glUniform call. Those calls act on the program in use, so the state's program
 * must be in use by then.
 */
#include "engine/renderer/GLProgramState.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

bool typeMatches(const GLProgramState::Value& value, GLenum type) {
    // The case numbers are positions of the alternatives in Value. The switch in applyUniforms
    // relies on the same numbers, so a reordering of the variant must be carried into both.
    switch (value.index()) {
    case 0: // int: ints, bools and samplers take glUniform1i
        return type == GL_INT || type == GL_BOOL || type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE;
    case 1:
        // Types must match exactly: an int 1 set for a float uniform is refused here, since GL
        // would reject glUniform1i on it.
        return type == GL_FLOAT;
    case 2:
        return type == GL_FLOAT_VEC2;
    case 3:
        return type == GL_FLOAT_VEC3;
    case 4:
        return type == GL_FLOAT_VEC4;
    case 5:
        return type == GL_FLOAT_MAT4;
    case 6:
        // Cube samplers are excluded because applyUniforms binds these textures to GL_TEXTURE_2D.
        return type == GL_SAMPLER_2D;
    default:
        return false;
    }
}

} // namespace

GLProgramState* GLProgramState::create(GLProgram* program) {
    if (!Log::check(program != nullptr, "program state needs a program")) {
        return nullptr;
    }
    return engine::createWith<GLProgramState>([&](GLProgramState* state) {
        state->program_ = program;
        return true;
    });
}

void GLProgramState::setGLProgram(GLProgram* program) {
    if (Log::check(program != nullptr, "program state needs a program")) {
        program_ = program;
        // The same name may have another type in the new program, so mismatches are to be logged
        // afresh. The stored values are kept and go to the new program.
        reported_.clear();
    }
}

void GLProgramState::set(const std::string& name, Value value) {
    values_[name] = std::move(value);
}

void GLProgramState::setUniformInt(const std::string& name, int value) {
    set(name, value);
}

void GLProgramState::setUniformFloat(const std::string& name, float value) {
    set(name, value);
}

void GLProgramState::setUniformVec2(const std::string& name, const Vec2& value) {
    set(name, value);
}

void GLProgramState::setUniformVec3(const std::string& name, float x, float y, float z) {
    set(name, Vec3{x, y, z});
}

void GLProgramState::setUniformVec4(const std::string& name, float x, float y, float z, float w) {
    set(name, Vec4{x, y, z, w});
}

void GLProgramState::setUniformVec4(const std::string& name, const Color4F& color) {
    set(name, Vec4{color.r, color.g, color.b, color.a});
}

void GLProgramState::setUniformMat4(const std::string& name, const Mat4& value) {
    set(name, value);
}

void GLProgramState::setUniformTexture(const std::string& name, int unit, GLuint textureId) {
    // ES 2 defines the constants GL_TEXTURE0 to GL_TEXTURE31; a device may offer fewer units than
    // that.
    if (Log::check(unit >= 0 && unit < 32, "texture unit out of range")) {
        set(name, Sampler{unit, textureId, nullptr});
    }
}

void GLProgramState::setUniformTexture(const std::string& name, int unit, Texture2D* texture) {
    if (Log::check(unit >= 0 && unit < 32, "texture unit out of range")) {
        set(name, Sampler{unit, 0, texture});
    }
}

const GLProgramState::Value* GLProgramState::getUniformValue(const std::string& name) const {
    const auto found = values_.find(name);
    return found == values_.end() ? nullptr : &found->second;
}

void GLProgramState::applyUniforms() const {
    if (!program_) {
        return;
    }
    bool boundUnit = false;
    for (const auto& [name, value] : values_) {
        const GLProgram::Uniform* uniform = program_->findUniform(name);
        // A name the program lacks is skipped without a log line, as the compiler may have removed
        // an unused uniform.
        if (uniform == nullptr) {
            continue;
        }
        if (!typeMatches(value, uniform->type)) {
            // insert reports whether the name is new, so a mismatch is logged once rather than at
            // each apply.
            if (reported_.insert(name).second) {
                Log::print(LogPriority::Error, "GLProgramState",
                           "uniform '%s' is of GL type 0x%04X; the value set for it is of another kind",
                           name.c_str(), static_cast<unsigned>(uniform->type));
            }
            continue;
        }
        const GLint location = uniform->location;
        switch (value.index()) {
        case 0:
            glUniform1i(location, std::get<int>(value));
            break;
        case 1:
            glUniform1f(location, std::get<float>(value));
            break;
        case 2: {
            const Vec2& v = std::get<Vec2>(value);
            glUniform2f(location, v.x, v.y);
            break;
        }
        case 3:
            glUniform3fv(location, 1, std::get<Vec3>(value).data());
            break;
        case 4:
            glUniform4fv(location, 1, std::get<Vec4>(value).data());
            break;
        case 5:
            glUniformMatrix4fv(location, 1, GL_FALSE, std::get<Mat4>(value).m);
            break;
        case 6: {
            const Sampler& sampler = std::get<Sampler>(value);
            // The unit must be selected before the bind, which acts on the active unit. For unit 3
            // the texture goes to GL_TEXTURE3 and the uniform receives 3.
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(sampler.unit));
            glBindTexture(GL_TEXTURE_2D, sampler.name());
            glUniform1i(location, sampler.unit);
            boundUnit = true;
            break;
        }
        default:
            break;
        }
    }
    // Later glBindTexture calls act on the active unit, so unit 0, where u_texture reads, is
    // selected again.
    if (boundUnit) {
        glActiveTexture(GL_TEXTURE0);
    }
}

bool GLProgramState::isEquivalentTo(const GLProgramState& other) const {
    // reported_ is left out of the comparison, as it affects only logging and not what is drawn.
    return this == &other || (program_ == other.program_ && values_ == other.values_);
}

} // namespace engine
