#pragma once

#include "engine/2d/Node.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"

#include <utility>
#include <vector>

namespace engine {

class GLProgramState;
class Sprite;

// Shows its children only where its stencil node draws (or, inverted, only where it does not).
// The stencil is any node tree outside the scene tree (typically a sprite), retained, placed in
// the clipping node's space and never shown itself; it gets the clipping node's stage callbacks.
//
// Alpha threshold: at 1 (the default) there is no alpha test and the stencil's whole drawn area
// clips; below 1 only stencil pixels whose alpha is above the threshold clip (0 leaves out only
// fully transparent pixels). The alpha test applies to the sprites of the stencil tree.
//
// Clipping uses one stencil bit per nesting level, so clipping nodes nest (up to the stencil
// buffer's 8 bits); it works in the frame and in render textures made with a depth-stencil
// buffer. Without a stencil node the children are drawn unclipped.
class ClippingNode : public Node {
    friend struct engine::CreateAccess;

public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    bool init() override;
    bool init(Node* stencil);

    Node* getStencil() const { return stencil_.get(); }
    void setStencil(Node* stencil);

    // Clamped to 0..1.
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setAlphaThreshold(float threshold);

    bool isInverted() const { return inverted_; }
    void setInverted(bool inverted) { inverted_ = inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    ClippingNode() = default;

private:
    // Puts the alpha-test state on the stencil tree's sprites, remembering their own.
    void applyAlphaTest(Node* node, GLProgramState* state,
                        std::vector<std::pair<RefPtr<Sprite>, RefPtr<GLProgramState>>>& saved);

    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1.0f;
    bool inverted_ = false;
};

} // namespace engine
