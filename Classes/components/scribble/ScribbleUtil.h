#pragma once

#include "engine/base/Singleton.h"
#include "engine/base/Vec2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GLProgram;
class Node;
} // namespace engine

// The painting library's utilities: point interpolation along a stroke and brush programs.
class ScribbleUtil : public engine::Singleton<ScribbleUtil> {
public:
    // Points from `from` towards `to`, `step` apart: at i = 0, step, 2 step, ... while i is below
    // the whole distance (each next i truncated to an integer). `to` itself is never in the list;
    // a segment shorter than 1 gives none. Steps below 1 count as 1.
    std::vector<engine::Vec2> interpolate(const engine::Vec2& from, const engine::Vec2& to, float step) const;

    // "%s%p" of the name and the pointer.
    std::string createUniqueGLProgramName(const std::string& name, const void* pointer) const;
    // The kind and a counter that never repeats in the process: a program cached under it can never
    // be found by an object that happens to live at a freed object's address.
    std::string createUniqueGLProgramName(const std::string& kind);

    // The program cached under the name, or one compiled from the sources and cached under it; null
    // (logged) when compilation fails.
    engine::GLProgram* loadGLProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                     const std::string& name) const;
    // The program on the node's sprites and, recursively, on its children's.
    void setGLProgram(engine::Node* node, engine::GLProgram* program) const;

private:
    friend class engine::Singleton<ScribbleUtil>;
    ScribbleUtil() = default;

    std::uint64_t programCounter = 0;
};
