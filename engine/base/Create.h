#pragma once

#include <utility>

namespace engine {

// The two-step creation of every Ref type: allocate, `init(args...)`, autorelease; null (and the
// object deleted) when init fails. A type whose constructor or init is not public declares
// `friend struct engine::CreateAccess;`.
struct CreateAccess {
    template <class T, class... Args> static T* create(Args&&... args) {
        T* object = new T();
        if (!object->init(std::forward<Args>(args)...)) {
            delete object;
            return nullptr;
        }
        object->autorelease();
        return object;
    }
};

template <class T, class... Args> T* create(Args&&... args) {
    return CreateAccess::create<T>(std::forward<Args>(args)...);
}

} // namespace engine
