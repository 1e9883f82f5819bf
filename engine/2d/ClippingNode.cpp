/*
 * Clips a node's children to the shape of a stencil tree by means of the stencil buffer. visit()
 * only queues work: beginStencil, the stencil's drawing, endStencil, the children's drawing,
 * endClipping. The three functions run later, when the renderer executes the commands, and share
 * the stack of open levels, so each beginStencil must be matched by one endClipping in nested
 * order. The stage callbacks are passed on to the stencil by hand, since it is not a child.
 */
#include "engine/2d/ClippingNode.h"

#include "engine/2d/Sprite.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <memory>

namespace engine {
namespace {

constexpr const char* kTag = "ClippingNode";

// The stencil levels open while commands execute. Each level owns one bit of the framebuffer it
// draws in; its children pass where every bit of the enclosing levels and its own match `ref`.
struct ClipLevel {
    // Levels are matched by framebuffer, because a render texture drawn inside a clipped node has
    // stencil bits of its own.
    GLint framebuffer = 0;
    int bit = -1; // -1: this level could not clip (no stencil bit left) and draws unclipped
    GLint ref = 0;
    GLuint mask = 0;
};

// Used by the queued commands, which run after visit() has built them and so cannot share its
// locals.
std::vector<ClipLevel>& openLevels() {
    static auto* levels = new std::vector<ClipLevel>();
    return *levels;
}

// The innermost working level drawing into the same framebuffer, or null.
const ClipLevel* enclosingLevel(GLint framebuffer) {
    const auto& levels = openLevels();
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
        if (it->framebuffer == framebuffer && it->bit >= 0) {
            return &*it;
        }
    }
    return nullptr;
}

// Draws only where the level's bits match. The zero write mask keeps the children's drawing from
// changing the stencil.
void testAgainst(const ClipLevel& level) {
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, level.ref, level.mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilMask(0);
}

// Opens a level: clears its bit, then lets the stencil tree's fragments set it without drawing.
void beginStencil(bool inverted) {
    GLint framebuffer = 0;
    GLint stencilBits = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    const ClipLevel* outer = enclosingLevel(framebuffer);
    ClipLevel level;
    level.framebuffer = framebuffer;
    // With 8 stencil bits, nested levels take bits 0 to 7 and a ninth cannot clip. Returning early
    // leaves the stencil test untouched, so an enclosing level still clips the ninth level's
    // children.
    const int bit = outer != nullptr ? outer->bit + 1 : 0;
    if (bit >= stencilBits) {
        Log::print(LogPriority::Warn, kTag,
                   stencilBits == 0 ? "the target has no stencil buffer; drawing unclipped"
                                    : "clipping nested deeper than the %d stencil bits; drawing unclipped",
                   static_cast<int>(stencilBits));
        openLevels().push_back(level);
        // Nothing of the stencil may show.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        return;
    }
    const GLuint bitMask = 1u << bit;
    level.bit = bit;
    level.mask = (outer != nullptr ? outer->mask : 0u) | bitMask;
    // An inverted level adds its bit to the mask but not to ref. Inside a plain level with mask 1
    // and ref 1, an inverted one gets mask 3 and ref 1: its children show where bit 0 is set and
    // bit 1 is clear.
    level.ref = (outer != nullptr ? outer->ref : 0) | (inverted ? 0 : static_cast<GLint>(bitMask));
    openLevels().push_back(level);

    glEnable(GL_STENCIL_TEST);
    // glClear obeys the write mask, so only this level's bit is cleared and the outer levels keep
    // theirs.
    glStencilMask(bitMask);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    // GL_NEVER fails every fragment, and the stencil-fail operation GL_REPLACE then writes this
    // level's bit. Fragments discarded by a shader do not get that far and leave the bit clear.
    glStencilFunc(GL_NEVER, static_cast<GLint>(bitMask), bitMask);
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
}

// Turns colour writing back on for the children. A level that could not clip needs nothing more.
void endStencil() {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const auto& levels = openLevels();
    if (!levels.empty() && levels.back().bit >= 0) {
        testAgainst(levels.back());
    }
}

void endClipping() {
    auto& levels = openLevels();
    if (levels.empty()) {
        return;
    }
    const GLint framebuffer = levels.back().framebuffer;
    // Pop before searching, or enclosingLevel would find the level being closed.
    levels.pop_back();
    if (const ClipLevel* outer = enclosingLevel(framebuffer)) {
        testAgainst(*outer);
    } else {
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
    }
}

} // namespace

ClippingNode* ClippingNode::create() {
    return engine::create<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    return engine::create<ClippingNode>(stencil);
}

ClippingNode::~ClippingNode() = default;

bool ClippingNode::init() {
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) {
        return false;
    }
    setStencil(stencil);
    return true;
}

// A stencil swapped while the node is running gets the stage callbacks it would otherwise miss:
// the old one exits while still retained, and the new one enters once it is stored.
void ClippingNode::setStencil(Node* stencil) {
    if (stencil_.get() == stencil) {
        return;
    }
    if (stencil_ && isRunning()) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    stencil_ = stencil;
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::setAlphaThreshold(float threshold) {
    alphaThreshold_ = std::clamp(threshold, 0.0f, 1.0f);
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) {
        stencil_->onEnter();
    }
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) {
        stencil_->onEnterTransitionDidFinish();
    }
}

// The stencil leaves before the node, the reverse of the order on entering.
void ClippingNode::onExitTransitionDidStart() {
    if (stencil_) {
        stencil_->onExitTransitionDidStart();
    }
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_) {
        stencil_->onExit();
    }
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) {
        stencil_->cleanup();
    }
    Node::cleanup();
}

// Walks the whole tree, since sprites may sit at any depth. A null saved state marks a sprite that
// had none of its own.
void ClippingNode::applyAlphaTest(Node* node, GLProgramState* state,
                                  std::vector<std::pair<RefPtr<Sprite>, RefPtr<GLProgramState>>>& saved) {
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        saved.emplace_back(sprite, sprite->hasOwnGLProgramState() ? sprite->getGLProgramState() : nullptr);
        sprite->setGLProgramState(state);
    }
    for (Node* child : node->getChildren()) {
        applyAlphaTest(child, state, saved);
    }
}

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) {
        return;
    }
    if (!stencil_ || renderer == nullptr) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // Copied so that the queued command uses the value from this visit, not a later one.
    const bool inverted = inverted_;
    const float z = getGlobalZOrder();
    // The stencil lives in this node's space, so it needs the node's transform applied.
    // Node::visit below is given the parent's transform instead.
    const Mat4 transform = parentTransform * getNodeToParentTransform();
    // Everything at one global z keeps its order: state change, stencil, state change, children,
    // state change. The stencil and the children each sort their own commands in nested groups.
    renderer->pushGroup(GroupCommand{z, std::nullopt});
    renderer->addCommand(CustomCommand{z, [inverted] { beginStencil(inverted); }});

    std::vector<std::pair<RefPtr<Sprite>, RefPtr<GLProgramState>>> saved;
    if (alphaThreshold_ < 1.0f) {
        GLProgram* program =
            GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST);
        // If the program or its state is missing, the stencil is drawn without an alpha test and
        // nothing needs restoring.
        if (GLProgramState* state = program != nullptr ? GLProgramState::create(program) : nullptr) {
            state->setUniformFloat(GLProgram::UNIFORM_NAME_ALPHA_VALUE, alphaThreshold_);
            applyAlphaTest(stencil_.get(), state, saved);
        }
    }
    renderer->pushGroup(GroupCommand{z, std::nullopt});
    stencil_->visit(renderer, transform, parentFlags);
    renderer->popGroup();
    // The alpha-test state is only lent for the stencil's visit; each sprite gets back what was
    // saved for it.
    for (auto& [sprite, own] : saved) {
        sprite->setGLProgramState(own.get());
    }

    renderer->addCommand(CustomCommand{z, [] { endStencil(); }});
    renderer->pushGroup(GroupCommand{z, std::nullopt});
    Node::visit(renderer, parentTransform, parentFlags);
    renderer->popGroup();
    renderer->addCommand(CustomCommand{z, [] { endClipping(); }});
    renderer->popGroup();
}

} // namespace engine
