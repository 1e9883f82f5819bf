#pragma once

#include <functional>
#include <utility>

namespace engine {

// The two-step creation of every Ref type: allocate, initialise, autorelease; null (and the object
// deleted) when the initialiser fails. `create<T>(args...)` calls `init(args...)`;
// `createWith<T>(&T::initWithX, args...)` names another initialiser
// (a member function, or a callable taking the new object first); `createPlain<T>(args...)` is
// for a type with nothing to initialise (its constructor gets the arguments). A type whose constructor or
// initialiser is not public declares `friend struct engine::CreateAccess;`.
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

    template <class T, class... Args> static T* createPlain(Args&&... args) {
        T* object = new T(std::forward<Args>(args)...);
        object->autorelease();
        return object;
    }

    template <class T, class Init, class... Args> static T* createWith(Init initialiser, Args&&... args) {
        T* object = new T();
        if (!std::invoke(initialiser, object, std::forward<Args>(args)...)) {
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

template <class T, class Init, class... Args> T* createWith(Init initialiser, Args&&... args) {
    return CreateAccess::createWith<T>(initialiser, std::forward<Args>(args)...);
}

template <class T, class... Args> T* createPlain(Args&&... args) {
    return CreateAccess::createPlain<T>(std::forward<Args>(args)...);
}

} // namespace engine
