/*
 * Keeps the current context id per thread, while new ids come from one atomic counter shared by
 * all threads.
 */
#include "engine/renderer/GLContext.h"

#include <atomic>

namespace engine {
namespace {

thread_local GLContext::Id currentId = 0;
std::atomic<GLContext::Id> lastId{0};

} // namespace

GLContext::Id GLContext::current() {
    return currentId;
}

void GLContext::setCurrent(Id id) {
    currentId = id;
}

GLContext::Id GLContext::newId() {
    return ++lastId;
}

} // namespace engine
