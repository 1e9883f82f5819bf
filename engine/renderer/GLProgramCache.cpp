/*
 * Maps names to retained programs and compiles the standard ones on demand. A lookup first drops
 * an entry made in another context, then returns a hit, and otherwise tries to compile the name as
 * a standard program. Each change to the map raises generation_, so a holder can compare one
 * number instead of looking the name up again.
 */
#include "engine/renderer/GLProgramCache.h"

#include "engine/base/Log.h"

namespace engine {

GLProgram* GLProgramCache::getGLProgram(const std::string& name) {
    auto found = programs_.find(name);
    // A stale entry is dropped whatever its name. A standard program is then recompiled below,
    // while one added by a caller yields null until it is added again.
    if (found != programs_.end() && found->second->getContext() != GLContext::current()) {
        programs_.erase(found);
        found = programs_.end();
        ++generation_;
    }
    if (found != programs_.end()) {
        return found->second.get();
    }
    GLProgram* program = createStandardProgram(name);
    // Failures are not stored, so a later request for the same name tries again.
    if (program == nullptr) {
        return nullptr;
    }
    // createWithSources returns an autoreleased program; the RefPtr in the map keeps it alive.
    programs_[name] = program;
    ++generation_;
    return program;
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& name) {
    if (!Log::check(program != nullptr, "cannot cache a null program")) {
        return;
    }
    programs_[name] = program;
    ++generation_;
}

void GLProgramCache::removeGLProgram(const std::string& name) {
    if (programs_.erase(name) > 0) {
        ++generation_;
    }
}

void GLProgramCache::loadDefaultGLPrograms() {
    for (const char* name :
         {GLProgram::SHADER_POSITION_TEXTURE_COLOR, GLProgram::SHADER_POSITION_TEXTURE_COLOR_NO_MVP,
          GLProgram::SHADER_POSITION_COLOR, GLProgram::SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST}) {
        // Called for its effect on the cache; programs already made in the current context are not
        // compiled again.
        getGLProgram(name);
    }
}

void GLProgramCache::clear() {
    programs_.clear();
    ++generation_;
}

GLProgram* GLProgramCache::createStandardProgram(const std::string& name) const {
    if (name == GLProgram::SHADER_POSITION_TEXTURE_COLOR) {
        return GLProgram::createWithSources(GLProgram::positionTextureColorVertexSource(),
                                            GLProgram::positionTextureColorFragmentSource());
    }
    if (name == GLProgram::SHADER_POSITION_TEXTURE_COLOR_NO_MVP) {
        return GLProgram::createWithSources(GLProgram::positionTextureColorNoMvpVertexSource(),
                                            GLProgram::positionTextureColorFragmentSource());
    }
    if (name == GLProgram::SHADER_POSITION_COLOR) {
        return GLProgram::createWithSources(GLProgram::positionColorVertexSource(),
                                            GLProgram::positionColorFragmentSource());
    }
    if (name == GLProgram::SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST) {
        return GLProgram::createWithSources(GLProgram::positionTextureColorVertexSource(),
                                            GLProgram::alphaTestFragmentSource());
    }
    return nullptr;
}

} // namespace engine
