#pragma once

#include "engine/2d/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Create.h"

namespace engine {

// Changes a node's colour from its value at the start to a fixed one.
class TintTo : public ActionInterval {
    friend struct engine::CreateAccess;

public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);

    TintTo* clone() const override;
    // Null: the start is only known once running.
    ActionInterval* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo() = default;
    bool init(float duration, const Color3B& color);

private:
    Color3B start_;
    Color3B end_;
};

} // namespace engine
