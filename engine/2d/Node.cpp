/*
 * Keeps a tree of reference-counted nodes and turns it into world transforms, cascaded colours and
 * an ordered draw walk. A parent holds one reference to each child, from insertChild() until the
 * child is detached or the parent destroyed. The local matrix and the sibling order are cached,
 * marked dirty by changes and rebuilt when next read, while opacity and colour are pushed down to
 * the children at once. onEnter() and onExit() resume and pause a node's timers, actions and
 * listeners; visit() draws the tree. The counters and the walk stack are process-wide and have no
 * lock, so trees must be handled on one thread.
 */
#include "engine/2d/Node.h"

#include "engine/2d/Action.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/Scheduler.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/MathUtil.h"
#include "engine/base/RefPtr.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <source_location>
#include <type_traits>

namespace engine {

namespace {

// Sibling arrival stamps; a single counter keeps them strictly increasing across the process.
uint64_t nextOrderOfArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

// Grows on changes that can alter the drawing order: a child added, removed or reordered, or a new
// global z. A caller that keeps an earlier value can compare it to learn whether such a change has
// happened since.
uint64_t drawOrderStamp = 0;

void drawOrderChanged() {
    ++drawOrderStamp;
}

// Holds a reference to each node for as long as the copy lives, so a callback that removes or
// releases a node cannot destroy it during the walk.
std::vector<RefPtr<Node>> retainedCopy(const std::vector<Node*>& nodes) {
    return {nodes.begin(), nodes.end()};
}

// Calls fn on each child still attached when its turn comes: the callbacks may change the tree,
// so the walk goes over a retained copy.
template <class Fn> void forEachAttachedChild(const Node* parent, const std::vector<Node*>& children, Fn fn) {
    for (const auto& child : retainedCopy(children)) {
        if (child->getParent() == parent) {
            std::invoke(fn, child.get());
        }
    }
}

// Hands a displayed opacity or colour down to the children.
template <class Value>
void passToChildren(const std::vector<Node*>& children, void (Node::*update)(Value),
                    std::type_identity_t<Value> value) {
    // This goes over the live vector with no copy, so nothing reached from the update may add or
    // remove children of this node. Value is deduced from the method pointer alone, which lets a
    // plain 255 convert to uint8_t.
    for (Node* child : children) {
        (child->*update)(value);
    }
}

// Stores the value and answers whether it changed, so setters react only to a change.
template <class T> bool assignIfChanged(T& field, const T& value) {
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

// The checks every addChild makes; a failure is logged at the caller's line.
bool checkNewChild(const Node* parent, const Node* child,
                   std::source_location where = std::source_location::current()) {
    return Log::check(child != nullptr, "addChild: null child", where) &&
           Log::check(child->getParent() == nullptr, "addChild: the child already has a parent", where) &&
           Log::check(child != parent, "addChild: a node cannot be its own child", where);
}

} // namespace

Node* Node::create() {
    return engine::create<Node>();
}

Node::Node() = default;

Node::~Node() {
    // Timers and actions of a destroyed node must never fire.
    getActionManager()->removeAllActionsFromTarget(this);
    getScheduler()->unscheduleAllForTarget(this);
    if (EventDispatcher* dispatcher = getEventDispatcher()) {
        dispatcher->removeEventListenersForTarget(this);
    }
    // The children may be held elsewhere and outlive this node, so the parent link is cleared
    // before the reference is dropped; otherwise it would point at freed memory. No exit callbacks
    // run here.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    sortedChildren_.clear();
}

bool Node::init() {
    return true;
}

// --- Transform properties ---------------------------------------------------------------------

void Node::markTransformDirty() {
    // Two flags with separate lives: the first is cleared when the matrix is rebuilt, the second
    // when visit() reads it. Reading the transform between frames therefore does not hide the
    // change from drawing.
    transformDirty_ = true;
    transformChangedSinceVisit_ = true;
}

void Node::setPosition(const Vec2& position) {
    if (assignIfChanged(position_, position)) {
        markTransformDirty();
    }
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (!assignIfChanged(anchorPoint_, anchor)) {
        return;
    }
    // The anchor is kept in points too, and both this setter and setContentSize() must refresh it:
    // a 100 x 50 node with anchor (0.5, 0.5) gets (50, 25).
    anchorPointInPoints_ = {contentSize_.width * anchor.x, contentSize_.height * anchor.y};
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (assignIfChanged(ignoreAnchorPointForPosition_, ignore)) {
        markTransformDirty();
    }
}

void Node::setContentSize(const Size& size) {
    if (!assignIfChanged(contentSize_, size)) {
        return;
    }
    anchorPointInPoints_ = {size.width * anchorPoint_.x, size.height * anchorPoint_.y};
    contentSizeChangedSinceVisit_ = true;
    markTransformDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) {
    if (assignIfChanged(scaleX_, scaleX)) {
        markTransformDirty();
    }
}

void Node::setScaleY(float scaleY) {
    if (assignIfChanged(scaleY_, scaleY)) {
        markTransformDirty();
    }
}

float Node::getScale() const {
    if (scaleX_ != scaleY_) {
        Log::warn("Node", "getScale: x and y scales differ; returning the x scale");
    }
    return scaleX_;
}

void Node::setRotation(float degrees) {
    if (rotationSkewX_ == degrees && rotationSkewY_ == degrees) {
        return;
    }
    rotationSkewX_ = rotationSkewY_ = degrees;
    markTransformDirty();
}

float Node::getRotation() const {
    if (rotationSkewX_ != rotationSkewY_) {
        Log::warn("Node", "getRotation: rotation skews differ; returning the x one");
    }
    return rotationSkewX_;
}

void Node::setRotationSkewX(float degrees) {
    if (assignIfChanged(rotationSkewX_, degrees)) {
        markTransformDirty();
    }
}

void Node::setRotationSkewY(float degrees) {
    if (assignIfChanged(rotationSkewY_, degrees)) {
        markTransformDirty();
    }
}

void Node::setSkewX(float degrees) {
    if (assignIfChanged(skewX_, degrees)) {
        markTransformDirty();
    }
}

void Node::setSkewY(float degrees) {
    if (assignIfChanged(skewY_, degrees)) {
        markTransformDirty();
    }
}

void Node::setAdditionalTransform(const Mat4& transform) {
    additionalTransform_ = transform;
    useAdditionalTransform_ = true;
    markTransformDirty();
}

void Node::clearAdditionalTransform() {
    additionalTransform_ = Mat4::IDENTITY;
    useAdditionalTransform_ = false;
    markTransformDirty();
}

// Replaces the matrix built from position, rotation, scale and the rest, including the additional
// transform. Until clearNodeToParentTransform() the setters still store their values, but these do
// not reach the matrix.
void Node::setNodeToParentTransform(const Mat4& transform) {
    transform_ = transform;
    explicitTransform_ = true;
    transformDirty_ = false;
    transformChangedSinceVisit_ = true;
}

void Node::clearNodeToParentTransform() {
    explicitTransform_ = false;
    markTransformDirty();
}

void Node::fillWindow() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // The size is read once; a later change of the window size needs another call.
    setContentSize(Director::getInstance()->getWinSize());
}

// --- Transforms and conversions -----------------------------------------------------------------

const Mat4& Node::getNodeToParentTransform() const {
    // An explicit matrix wins even when marked dirty, since setters called after it still set the
    // flag.
    if (explicitTransform_ || !transformDirty_) {
        return transform_;
    }
    // Columns of the linear part: the node's x axis rotates by rotationSkewY, its y axis by
    // rotationSkewX, both clockwise; then the scales.
    const float ry = degreesToRadians(rotationSkewY_);
    const float rx = degreesToRadians(rotationSkewX_);
    // A rotation of 90 with scale 1 gives a = 0, b = -1, c = 1, d = 0: the x axis (1, 0) goes to
    // (0, -1), a clockwise quarter turn with y up.
    float a = std::cos(ry) * scaleX_;
    float b = -std::sin(ry) * scaleX_;
    float c = std::sin(rx) * scaleY_;
    float d = std::cos(rx) * scaleY_;
    if (skewX_ != 0.0f || skewY_ != 0.0f) {
        // Right-multiply by the skew [1 tan(skewX); tan(skewY) 1].
        const float tx = std::tan(degreesToRadians(skewX_));
        const float ty = std::tan(degreesToRadians(skewY_));
        // All four products need the values from before the skew, so they go into temporaries
        // first.
        const float na = a + c * ty;
        const float nb = b + d * ty;
        const float nc = a * tx + c;
        const float nd = b * tx + d;
        a = na;
        b = nb;
        c = nc;
        d = nd;
    }
    Vec2 origin = position_;
    if (ignoreAnchorPointForPosition_) {
        // Adding the anchor here cancels its subtraction below when there is no scale, rotation or
        // skew, so the position becomes the lower-left corner. For size 100 x 50, anchor (0.5,
        // 0.5), position (200, 100) and scale 2, that corner lands at (100, 50), or at (150, 75)
        // when the anchor is ignored.
        origin += anchorPointInPoints_;
    }
    // position + M * (p - anchor)
    const AffineTransform t{a,
                            b,
                            c,
                            d,
                            origin.x - (a * anchorPointInPoints_.x + c * anchorPointInPoints_.y),
                            origin.y - (b * anchorPointInPoints_.x + d * anchorPointInPoints_.y)};
    transform_ = Mat4::fromAffine(t);
    if (useAdditionalTransform_) {
        // On the right, so it acts on a point in the node's own space before position, rotation
        // and scale do.
        transform_ = transform_ * additionalTransform_;
    }
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::getNodeToParentAffineTransform() const {
    return getNodeToParentTransform().toAffine();
}

Mat4 Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().getInversed();
}

AffineTransform Node::getParentToNodeAffineTransform() const {
    return getNodeToParentAffineTransform().invert();
}

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 result = getNodeToParentTransform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        // Each ancestor goes on the left, so a point passes through the nearest parent first and
        // the root last. The product is not cached, so the cost grows with depth.
        result = p->getNodeToParentTransform() * result;
    }
    return result;
}

AffineTransform Node::getNodeToWorldAffineTransform() const {
    return getNodeToWorldTransform().toAffine();
}

Mat4 Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().getInversed();
}

AffineTransform Node::getWorldToNodeAffineTransform() const {
    return getNodeToWorldAffineTransform().invert();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().transformPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().transformPoint(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // The result is measured from the anchor: in a 100 x 50 node anchored at its middle, the world
    // point over that middle gives (0, 0).
    return convertToNodeSpace(worldPoint) - anchorPointInPoints_;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + anchorPointInPoints_);
}

Rect Node::getBoundingBox() const {
    // In the parent's coordinates, taken from this node's content size alone; children that stick
    // out are not counted.
    return getNodeToParentAffineTransform().apply(Rect(Vec2::ZERO, contentSize_));
}

Vec2 Node::getScaleProduct() const {
    Vec2 product{scaleX_, scaleY_};
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        // Plain factors are multiplied, so rotation, skew, and explicit or additional matrices do
        // not count. Scale 2 under a parent at 0.5 gives 1.
        product.x *= p->scaleX_;
        product.y *= p->scaleY_;
    }
    return product;
}

// --- Display state ------------------------------------------------------------------------------

bool Node::isVisibleWithAncestors() const {
    for (const Node* node = this; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

void Node::setVisible(bool visible) {
    visible_ = visible;
}

void Node::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    updateCascadeOpacity();
}

void Node::updateCascadeOpacity() {
    uint8_t parentOpacity = 255;
    if (parent_ != nullptr && parent_->isCascadeOpacityEnabled()) {
        parentOpacity = parent_->getDisplayedOpacity();
    }
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Scales by parentOpacity / 255 and rounds down: 200 under 128 gives 25600 / 255 = 100. The
    // real opacity is kept apart, so a parent's fade can be undone without loss.
    displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * parentOpacity / 255);
    updateColor();
    if (cascadeOpacityEnabled_) {
        passToChildren(children_, &Node::updateDisplayedOpacity, displayedOpacity_);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (!assignIfChanged(cascadeOpacityEnabled_, enabled)) {
        return;
    }
    if (enabled) {
        updateCascadeOpacity();
    } else {
        // The children were last scaled by this node, so they get the neutral 255 to show their
        // own opacity again.
        passToChildren(children_, &Node::updateDisplayedOpacity, 255);
    }
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    updateCascadeColor();
}

void Node::updateCascadeColor() {
    Color3B parentColor = Color3B::WHITE;
    if (parent_ != nullptr && parent_->isCascadeColorEnabled()) {
        parentColor = parent_->getDisplayedColor();
    }
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor_ = {static_cast<uint8_t>(realColor_.r * parentColor.r / 255),
                       static_cast<uint8_t>(realColor_.g * parentColor.g / 255),
                       static_cast<uint8_t>(realColor_.b * parentColor.b / 255)};
    updateColor();
    if (cascadeColorEnabled_) {
        passToChildren(children_, &Node::updateDisplayedColor, displayedColor_);
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (!assignIfChanged(cascadeColorEnabled_, enabled)) {
        return;
    }
    if (enabled) {
        updateCascadeColor();
    } else {
        passToChildren(children_, &Node::updateDisplayedColor, Color3B::WHITE);
    }
}

// --- Ordering -----------------------------------------------------------------------------------

void Node::setLocalZOrder(int z) {
    if (parent_ != nullptr) {
        // Goes through the parent so that its sorted list and the draw stamp are refreshed. Even
        // an unchanged z gives a new arrival stamp, which puts the node after siblings of equal z.
        parent_->reorderChild(this, z);
        return;
    }
    localZOrder_ = z;
}

void Node::setGlobalZOrder(float z) {
    if (assignIfChanged(globalZOrder_, z)) {
        drawOrderChanged();
    }
}

uint64_t Node::getDrawOrderStamp() {
    return drawOrderStamp;
}

void Node::setUserObject(Ref* object) {
    userObject_ = object;
}

// --- Tree ---------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    if (!Log::check(child != nullptr, "addChild: null child")) {
        return;
    }
    addChild(child, child->localZOrder_, child->tag_);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!Log::check(child != nullptr, "addChild: null child")) {
        return;
    }
    addChild(child, localZOrder, child->tag_);
}

void Node::addChild(Node* child, int localZOrder, uint32_t tag) {
    if (!checkNewChild(this, child)) {
        return;
    }
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!checkNewChild(this, child)) {
        return;
    }
    child->name_ = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    // This reference belongs to children_ and is given back by release() in detachChild(),
    // removeAllChildrenWithCleanup() or the destructor.
    child->retain();
    children_.push_back(child);
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival();
    child->setParent(this);
    markChildrenOrderDirty();
    drawOrderChanged();

    // Done before onEnter() so that the callback sees the displayed values under the new parent.
    // 255 and white are neutral factors.
    child->updateDisplayedOpacity(cascadeOpacityEnabled_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColorEnabled_ ? displayedColor_ : Color3B::WHITE);

    // Under a parent that is not running, the child enters later, with the parent's own onEnter().
    if (running_) {
        child->onEnter();
        // The child may have been removed again inside its own onEnter.
        if (child->parent_ == this && transitionFinished_) {
            child->onEnterTransitionDidFinish();
        }
    }
}

Node* Node::getChildByTag(uint32_t tag) const {
    if (!Log::check(tag != INVALID_TAG, "getChildByTag: invalid tag")) {
        return nullptr;
    }
    // Goes over direct children in the order they were added, whatever their z; with duplicate
    // tags the one added first wins.
    for (Node* child : children_) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) {
        return nullptr;
    }
    for (Node* child : children_) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

void Node::sortAllChildren() const {
    if (!childrenOrderDirty_ && sortedChildren_.size() == children_.size()) {
        return;
    }
    // children_ keeps the order of adding, so the sort works on a copy. Arrival stamps are unique,
    // so siblings of equal z have one definite order: the later arrival comes last and is visited
    // after the others.
    sortedChildren_ = children_;
    std::stable_sort(sortedChildren_.begin(), sortedChildren_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) {
            return a->localZOrder_ < b->localZOrder_;
        }
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenOrderDirty_ = false;
}

const std::vector<Node*>& Node::getSortedChildren() const {
    sortAllChildren();
    return sortedChildren_;
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_ != nullptr) {
        parent_->removeChild(this, cleanup);
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr || children_.empty()) {
        return;
    }
    const auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        detachChild(child, static_cast<std::size_t>(it - children_.begin()), cleanup);
    }
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    // Keep the child alive through its exit callbacks, which may touch the tree.
    RefPtr<Node> keep(child);
    // Runs while the child is still attached, so its callbacks can reach the parent, and the
    // scheduler through it.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the actions and timers stay, paused by onExit(), and resume when the child
    // enters again.
    if (cleanup) {
        child->cleanup();
    }
    // The callbacks may have moved things around; find the child again.
    if (index >= children_.size() || children_[index] != child) {
        const auto it = std::find(children_.begin(), children_.end(), child);
        if (it == children_.end()) {
            // A callback already removed the child, and that removal dropped the reference and
            // reset the parent link; doing it twice would release once too often.
            return;
        }
        index = static_cast<std::size_t>(it - children_.begin());
    }
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    markChildrenOrderDirty();
    drawOrderChanged();
    child->setParent(nullptr);
    // The former parent's fade and tint no longer apply; with neutral factors the child shows its
    // own values.
    child->updateDisplayedOpacity(255);
    child->updateDisplayedColor(Color3B::WHITE);
    child->release();
}

void Node::removeChildByTag(uint32_t tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        Log::warn("Node", "removeChildByTag: no child with that tag");
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The children's exit callbacks and cleanup run first, each child still attached when its turn
    // comes; then those still here are detached in one pass, so the whole is linear.
    const auto leaving = retainedCopy(children_);
    for (const auto& child : leaving) {
        if (child->parent_ != this) {
            continue;
        }
        if (running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) {
            child->cleanup();
        }
    }
    // A callback may have removed children or added new ones; only the old ones still here go.
    for (const auto& child : leaving) {
        if (child->parent_ == this) {
            // The mark turns the test in the erase below into a single flag check; searching the
            // leaving list for each child would make the pass quadratic.
            child->removingFromParent_ = true;
        }
    }
    std::vector<Node*> detached;
    std::erase_if(children_, [&detached](Node* child) {
        if (!child->removingFromParent_) {
            return false;
        }
        // Cleared at once, or a node added again later would still count as leaving.
        child->removingFromParent_ = false;
        detached.push_back(child);
        return true;
    });
    if (detached.empty()) {
        return;
    }
    markChildrenOrderDirty();
    drawOrderChanged();
    // The leaving copy still holds each child, so the release here does not destroy it; that can
    // happen when the copy goes out of scope.
    for (Node* child : detached) {
        child->setParent(nullptr);
        child->updateDisplayedOpacity(255);
        child->updateDisplayedColor(Color3B::WHITE);
        child->release();
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!Log::check(child != nullptr && child->parent_ == this, "reorderChild: not a child of this node")) {
        return;
    }
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival();
    markChildrenOrderDirty();
    drawOrderChanged();
}

// --- Stage callbacks ----------------------------------------------------------------------------

void Node::onEnter() {
    // Reset so that a child added during the transition gets only onEnter() now, and the finish
    // callback later with the others.
    transitionFinished_ = false;
    // Children enter before this node is marked as running, and its own timers, actions and
    // listeners resume last, once the subtree is in place.
    forEachAttachedChild(this, children_, &Node::onEnter);
    running_ = true;
    resume();
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    forEachAttachedChild(this, children_, &Node::onEnterTransitionDidFinish);
}

void Node::onExitTransitionDidStart() {
    forEachAttachedChild(this, children_, &Node::onExitTransitionDidStart);
}

void Node::onExit() {
    pause();
    running_ = false;
    forEachAttachedChild(this, children_, &Node::onExit);
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (const auto& child : retainedCopy(children_)) {
        child->cleanup();
    }
}

// --- Drawing ------------------------------------------------------------------------------------

uint32_t Node::processParentFlags(uint32_t parentFlags) {
    // The parent's flags are passed on because a moved ancestor changes the world transform of the
    // whole subtree even when nothing here changed. Both marks are cleared on reading, so this
    // must run once per visit.
    uint32_t flags = parentFlags;
    if (transformChangedSinceVisit_) {
        flags |= FLAGS_TRANSFORM_DIRTY;
    }
    if (contentSizeChangedSinceVisit_) {
        flags |= FLAGS_CONTENT_SIZE_DIRTY;
    }
    transformChangedSinceVisit_ = false;
    contentSizeChangedSinceVisit_ = false;
    return flags;
}

void Node::visit(Renderer* renderer) {
    Mat4 parentTransform;
    if (parent_ != nullptr) {
        // Starting in the middle of a tree, the walk has no matrix handed down, so the ancestors'
        // product is computed here.
        parentTransform = parent_->getNodeToWorldTransform();
    }
    visit(renderer, parentTransform, 0);
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!visible_) {
        // Skips the whole subtree, and does so before the change marks are read, so changes made
        // while hidden are reported on the first visit after it is shown.
        return;
    }
    const uint32_t flags = processParentFlags(parentFlags);
    // On the stack: a member written for every node every frame costs a cache line or two each.
    const Mat4 modelViewTransform = parentTransform * getNodeToParentTransform();
    // Drawing code may change the tree, so the walk goes over retained copies; they live in one
    // stack shared by the whole walk, which keeps its storage between frames.
    static std::vector<Node*> walk;
    // Nested visits push above this node's range and pop back to it, so [base, end) stays valid.
    // Indices are used because a nested push may reallocate the storage, which would invalidate
    // iterators.
    const std::size_t base = walk.size();
    const std::vector<Node*>& sorted = getSortedChildren();
    walk.insert(walk.end(), sorted.begin(), sorted.end());
    const std::size_t end = walk.size();
    for (std::size_t k = base; k < end; ++k) {
        walk[k]->retain();
    }
    std::size_t i = base;
    // Children with negative z go behind this node: with z values -1, 0 and 2, the first is
    // visited before draw() and the other two after it.
    for (; i < end && walk[i]->localZOrder_ < 0; ++i) {
        walk[i]->visit(renderer, modelViewTransform, flags);
    }
    draw(renderer, modelViewTransform, flags);
    for (; i < end; ++i) {
        walk[i]->visit(renderer, modelViewTransform, flags);
    }
    // Each one leaves the stack before its release, which may destroy it.
    while (walk.size() > base) {
        Node* child = walk.back();
        walk.pop_back();
        child->release();
    }
}

void Node::draw(Renderer*, const Mat4&, uint32_t) {}

// --- Actions ------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!Log::check(action != nullptr, "runAction: null action")) {
        return nullptr;
    }
    // The last argument starts the action paused while the node is off stage; onEnter() resumes
    // it.
    getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    getActionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return getActionManager()->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- Schedules ----------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // The lambda holds a bare this; the destructor unschedules it before the node is gone.
    getScheduler()->scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    getScheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                    float delay, const std::string& key) {
    getScheduler()->schedule(callback, this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    getScheduler()->unscheduleAllForTarget(this);
}

void Node::pause() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    // The dispatcher may be null, while the scheduler and action manager are used unchecked, so
    // those two must exist for as long as nodes do, including while nodes are destroyed.
    if (EventDispatcher* dispatcher = getEventDispatcher()) {
        dispatcher->pauseEventListenersForTarget(this);
    }
}

void Node::resume() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    if (EventDispatcher* dispatcher = getEventDispatcher()) {
        dispatcher->resumeEventListenersForTarget(this);
    }
}

Scheduler* Node::getScheduler() const {
    // The question climbs to the root, which asks the Director, so the cost grows with depth.
    return parent_ != nullptr ? parent_->getScheduler() : Director::getInstance()->getScheduler();
}

ActionManager* Node::getActionManager() const {
    return parent_ != nullptr ? parent_->getActionManager() : Director::getInstance()->getActionManager();
}

EventDispatcher* Node::getEventDispatcher() const {
    return parent_ != nullptr ? parent_->getEventDispatcher() : Director::getInstance()->getEventDispatcher();
}

} // namespace engine
