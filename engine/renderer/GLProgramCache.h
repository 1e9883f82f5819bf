#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Singleton.h"
#include "engine/renderer/GLProgram.h"

#include <cstdint>
#include <map>
#include <string>

namespace engine {

// Programs by name. Nothing is evicted behind the caller's back: an entry stays until it is
// replaced by addGLProgram under the same name, removed by removeGLProgram, or its GL context is
// gone (an entry made in another context is treated as absent). The standard names of GLProgram
// are compiled on first request in the current context.
class GLProgramCache : public Singleton<GLProgramCache> {
    friend class Singleton<GLProgramCache>;

public:
    // The program, or null when there is none under the name.
    GLProgram* getGLProgram(const std::string& name);
    // Retains the program under the name, replacing (and releasing) any program there before.
    void addGLProgram(GLProgram* program, const std::string& name);
    void removeGLProgram(const std::string& name);
    // Compiles every standard program now (otherwise they come on first request).
    void loadDefaultGLPrograms();
    // Drops every entry.
    void clear();
    // Changes whenever an entry is made, replaced or dropped, so holders of a looked-up program
    // know when to look again.
    uint64_t getGeneration() const { return generation_; }

private:
    GLProgramCache() = default;
    GLProgram* createStandardProgram(const std::string& name) const;

    std::map<std::string, RefPtr<GLProgram>> programs_;
    uint64_t generation_ = 0;
};

} // namespace engine
