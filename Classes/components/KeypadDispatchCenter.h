#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Singleton.h"

#include <vector>

namespace engine {
class EventListenerKeyboard;
}

// Offers the back key, on release, to the registered delegates, newest first, until one handles it;
// while a scene change is under way or the screen is locked the key is ignored.
class KeypadDispatchCenter : public engine::Ref, public engine::Singleton<KeypadDispatchCenter> {
    friend class engine::Singleton<KeypadDispatchCenter>;

public:
    // Appends the object (retained while listed).
    void addDelegate(engine::Ref* object);
    // Removes every listing of the object.
    void removeDelegate(engine::Ref* object);
    const std::vector<engine::RefPtr<engine::Ref>>& getDelegates() const { return delegates_; }

    ~KeypadDispatchCenter() override;
    virtual void keyBackClicked();
    virtual void keyMenuClicked();

protected:
    KeypadDispatchCenter();

private:
    bool isListed(const engine::Ref* object) const;
    void ensureListening();

    std::vector<engine::RefPtr<engine::Ref>> delegates_;
    engine::RefPtr<engine::EventListenerKeyboard> listener_;
};
