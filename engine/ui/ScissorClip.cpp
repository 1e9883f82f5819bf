/*
 * Brackets drawing with two queued commands: one narrows the scissor, the other restores it. The
 * box is worked out when begin is called, but the scissor state is read and changed only when the
 * renderer runs the commands.
 */
#include "engine/ui/ScissorClip.h"

#include "engine/renderer/Renderer.h"
#include "engine/ui/NodeArea.h"

namespace engine {

void ScissorClip::begin(Renderer* renderer, const Mat4& nodeToWorld, const Rect& localRect, float globalZ) {
    if (renderer == nullptr) {
        return;
    }
    const Rect box = NodeArea::boundingBox(nodeToWorld, localRect);
    CustomCommand command;
    command.globalZ = globalZ;
    command.func = [renderer, box] {
        // Saved before the change, so the pop queued by end finds the enclosing state.
        renderer->pushScissor();
        Rect clip = box;
        if (renderer->isScissorEnabled()) {
            // Nothing outside the enclosing clip may show; no overlap clips everything.
            clip = clip.intersection(renderer->getScissorRect());
        }
        renderer->setScissorRect(clip);
    };
    renderer->addCommand(command);
}

void ScissorClip::end(Renderer* renderer, float globalZ) {
    if (renderer == nullptr) {
        return;
    }
    CustomCommand command;
    command.globalZ = globalZ;
    command.func = [renderer] { renderer->popScissor(); };
    renderer->addCommand(command);
}

} // namespace engine
