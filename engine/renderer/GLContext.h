#pragma once

#include <cstdint>

namespace engine {

// Names the GL context current on this thread. GL objects remember the context they were made in
// and delete their GL names only while it is current, so an object that outlives its context (a
// texture kept past a test's view) never deletes a namesake in a later context. Views set it.
class GLContext {
public:
    using Id = uint64_t;

    // The current context's id on this thread; 0 when none.
    static Id current();
    static void setCurrent(Id id);
    // A fresh id for a new context, never 0 and never reused.
    static Id newId();
};

} // namespace engine
