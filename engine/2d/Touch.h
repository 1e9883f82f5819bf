#pragma once

#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger. The dispatcher keeps one object per touch id for as long as it lives, so game objects
// may keep raw pointers to a touch after its event; a new touch with the same id reuses the object.
// Locations are in world (design) points.
class Touch : public Ref {
    friend struct engine::CreateAccess;

public:
    static Touch* create(int id);

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // The location in frame pixels, origin at the top left, y down; the location itself when there
    // is no view.
    Vec2 getLocationInView() const;
    // True from began until ended or cancelled.
    bool isActive() const { return active_; }

    // Dispatcher side: the finger went down or moved; end() after its last event was delivered.
    void begin(Vec2 location);
    void moveTo(Vec2 location);
    void end() { active_ = false; }

protected:
    explicit Touch(int id) : id_(id) {}

private:
    int id_;
    bool active_ = false;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

} // namespace engine
