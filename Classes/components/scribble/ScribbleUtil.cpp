/*
 * Supplies brush painting with stroke points and shader programs. A program is looked up by name
 * in the shared cache, compiled on a miss, and then put on a whole node tree. The name alone
 * decides a hit, so different sources need different names.
 */
#include "Classes/components/scribble/ScribbleUtil.h"

#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/renderer/GLCheck.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

std::vector<Vec2> ScribbleUtil::interpolate(const Vec2& from, const Vec2& to, float step) const {
    std::vector<Vec2> points;
    // A step that truncates back to the same index would never end the walk.
    step = std::max(step, 1.0f);
    const float distance = from.distance(to);
    const int count = static_cast<int>(distance);
    // Over a distance of 10, step 2.5 gives i = 0, 2, 4, 6, 8, because the fraction is dropped at
    // each turn. Below a distance of 1 the loop never runs, so there is no division by zero.
    for (int i = 0; i < count; i = static_cast<int>(static_cast<float>(i) + step)) {
        points.push_back(from + (to - from) * (static_cast<float>(i) / distance));
    }
    return points;
}

std::string ScribbleUtil::createUniqueGLProgramName(const std::string& name, const void* pointer) const {
    char text[256];
    std::snprintf(text, sizeof text, "%s%p", name.c_str(), pointer);
    return text;
}

std::string ScribbleUtil::createUniqueGLProgramName(const std::string& kind) {
    return kind + "#" + std::to_string(++programCounter);
}

GLProgram* ScribbleUtil::loadGLProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                       const std::string& name) const {
    GLProgramCache* cache = GLProgramCache::getInstance();
    if (GLProgram* cached = cache->getGLProgram(name)) {
        return cached;
    }
    GLProgram* program = GLProgram::createWithSources(vertexSource, fragmentSource);
    checkGLError();
    // A failed program is not cached, so the next call under this name compiles again.
    if (program != nullptr) {
        cache->addGLProgram(program, name);
    }
    return program;
}

void ScribbleUtil::setGLProgram(Node* node, GLProgram* program) const {
    if (node == nullptr) {
        return;
    }
    // A node that is no sprite is passed over, but its children are still visited.
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        sprite->setGLProgram(program);
    }
    for (Node* child : node->getChildren()) {
        setGLProgram(child, program);
    }
}
