/*
 * Turns a rectangle of a texture into one coloured quad and hands it to the renderer when the node
 * is drawn. The ways of giving a sprite its picture set the texture, rect and offset, and meet in
 * setTextureRect, which ends in updateOffsetPosition. That step places the rect inside the content
 * box and marks the cached quad stale. Nothing is computed for drawing until draw asks cachedQuad,
 * which rebuilds the quad only if it is stale. Code that changes the rect, offset, flips or colour
 * must therefore set quadDirty_, or the old quad keeps being drawn. The program state comes from
 * the sprite itself or from a process-wide set shared by name.
 */
#include "engine/2d/Sprite.h"

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"

#include <array>
#include <map>
#include <utility>

namespace engine {
namespace {

constexpr const char* kTag = "Sprite";

// Multiplies two values in 0..255 as fractions of 255. Adding 127 rounds to nearest instead of
// down: channel 3 at opacity 128 gives (384 + 127) / 255 = 2, where plain division would give 1.
// Opacity 255 returns the channel unchanged, and the product is computed in int, so it cannot
// overflow.
uint8_t scaleChannel(uint8_t channel, uint8_t opacity) {
    return static_cast<uint8_t>((channel * opacity + 127) / 255);
}

} // namespace

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
    setOpacityModifyRGB(true);
}

Sprite::~Sprite() {
    stopAllActions();
}

Sprite* Sprite::create() {
    return engine::create<Sprite>();
}

Sprite* Sprite::create(const std::string& path) {
    return engine::createWith<Sprite>([&](Sprite* s) { return s->initWithFile(path); });
}

Sprite* Sprite::create(const std::string& path, const Rect& rect) {
    return engine::createWith<Sprite>([&](Sprite* s) { return s->initWithFile(path, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return engine::createWith<Sprite>([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return engine::createWith<Sprite>([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return engine::createWith<Sprite>([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (frame == nullptr) {
        Log::print(LogPriority::Error, kTag, "no sprite frame named '%s'", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    if (!Node::init()) {
        return false;
    }
    texture_ = nullptr;
    // The empty rect makes draw return early until a picture is set.
    setTextureRect(Rect::ZERO, false, Size::ZERO);
    return true;
}

bool Sprite::initWithFile(const std::string& path) {
    Texture2D* texture = TextureCache::getInstance()->addImage(path);
    if (texture == nullptr) {
        Log::print(LogPriority::Error, kTag, "no sprite: cannot load '%s'", path.c_str());
        return false;
    }
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& path, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(path);
    if (texture == nullptr) {
        Log::print(LogPriority::Error, kTag, "no sprite: cannot load '%s'", path.c_str());
        return false;
    }
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!Log::check(texture != nullptr, "sprite needs a texture")) {
        return false;
    }
    // Reads the texture's size, so the null check above has to come first even though the overload
    // called here checks again.
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
}

// The rect's size is that of the upright picture, also when rotated is true: a rotated 30 x 40
// rect covers 40 x 30 in the texture. The same size becomes the content size, so the picture fills
// the box with no trimmed margin.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Log::check(texture != nullptr, "sprite needs a texture")) {
        return false;
    }
    if (!Node::init()) {
        return false;
    }
    texture_ = texture;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!Log::check(frame != nullptr, "sprite needs a frame")) {
        return false;
    }
    if (!Node::init()) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

// --- Picture -------------------------------------------------------------------------------------

bool Sprite::setTexture(const std::string& path) {
    // Loads before touching any member, so a failed load leaves the sprite as it was.
    Texture2D* texture = TextureCache::getInstance()->addImage(path);
    if (texture == nullptr) {
        Log::print(LogPriority::Error, kTag, "setTexture: cannot load '%s'; the picture stays", path.c_str());
        return false;
    }
    setTexture(texture);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    // Needed for the null case, where setTextureRect is not reached and nothing else would mark
    // the quad stale.
    quadDirty_ = true;
    if (texture != nullptr) {
        // setTextureRect does not reset the offset, so one left by an earlier trimmed frame would
        // shift the whole-texture picture off centre.
        unflippedOffset_ = Vec2::ZERO;
        setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
    }
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    setContentSize(untrimmedSize);
    // Must come last: it reads both the rect and the content size set just above.
    updateOffsetPosition();
}

// Finds the lower left corner of the rect in node space: centred in the content box, then moved by
// the trim offset, whose sign follows the flips. A 40 x 30 rect in a 60 x 50 box with offset (5,
// -2) lands at (5 + 10, -2 + 10) = (15, 8), leaving 5 free on the right. Flipped in x it lands at
// x = -5 + 10 = 5, so the margins swap sides.
void Sprite::updateOffsetPosition() {
    quadDirty_ = true;
    const Vec2 offset{flippedX_ ? -unflippedOffset_.x : unflippedOffset_.x,
                      flippedY_ ? -unflippedOffset_.y : unflippedOffset_.y};
    const Size& content = getContentSize();
    offsetPosition_ = {offset.x + (content.width - rect_.size.width) * 0.5f,
                       offset.y + (content.height - rect_.size.height) * 0.5f};
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!Log::check(frame != nullptr, "setSpriteFrame: null frame")) {
        return;
    }
    texture_ = frame->getTexture();
    // Set before setTextureRect, which works out the position from this offset.
    unflippedOffset_ = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

bool Sprite::setSpriteFrame(const std::string& nameOrPath) {
    // The cache is asked first, so a cached frame name wins over a picture file with the same
    // path.
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(nameOrPath);
    if (frame == nullptr) {
        frame = SpriteFrame::create(nameOrPath);
    }
    if (frame == nullptr) {
        Log::print(LogPriority::Error, kTag, "setSpriteFrame: no frame or picture '%s'", nameOrPath.c_str());
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (!texture_) {
        return nullptr;
    }
    // Passes the unflipped offset and the content size as the original size, so giving the frame
    // to setSpriteFrame restores the same placement. The flips are not part of a frame and stay
    // with the sprite.
    return SpriteFrame::createWithTexture(texture_.get(), rect_, rectRotated_, unflippedOffset_,
                                          getContentSize());
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Compares texture and rect only; frames that differ just in rotation, offset or original size
    // count as the same.
    return frame != nullptr && frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

void Sprite::setFlippedX(bool flipped) {
    flippedX_ = flipped;
    // A flip moves a trimmed picture as well as mirroring it, so the position is worked out again;
    // this also marks the quad stale.
    updateOffsetPosition();
}

void Sprite::setFlippedY(bool flipped) {
    flippedY_ = flipped;
    updateOffsetPosition();
}

// --- Program -------------------------------------------------------------------------------------

void Sprite::setGLProgram(GLProgram* program) {
    programState_ = program != nullptr ? GLProgramState::create(program) : nullptr;
}

void Sprite::setGLProgramState(GLProgramState* state) {
    programState_ = state;
}

// Asking has a lasting effect: once a state is made here, drawingProgramState returns it instead
// of the shared one, until a setter replaces or clears it.
GLProgramState* Sprite::getGLProgramState() {
    if (!programState_) {
        if (GLProgram* program =
                GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_POSITION_TEXTURE_COLOR)) {
            programState_ = GLProgramState::create(program);
        }
    }
    return programState_.get();
}

void Sprite::setGLProgramStateRecursively(Node* node, GLProgramState* state) {
    if (node == nullptr) {
        return;
    }
    // Nodes that are not sprites are passed over, but their children are still visited. Every
    // sprite reached holds the same state object, so a later uniform change on it shows on all of
    // them.
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        sprite->setGLProgramState(state);
    }
    for (Node* child : node->getChildren()) {
        setGLProgramStateRecursively(child, state);
    }
}

GLProgramState* Sprite::getSharedProgramState(const std::string& programName) {
    // Never destroyed: releases at process exit stay harmless.
    static auto* states = new std::map<std::string, RefPtr<GLProgramState>>();
    // Looked up before the map is touched, so a name without a program leaves no empty entry
    // behind.
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(programName);
    if (program == nullptr) {
        return nullptr;
    }
    RefPtr<GLProgramState>& state = (*states)[programName];
    // The cache gives a new program in a new GL context; the state follows it.
    if (!state || state->getGLProgram() != program) {
        state = GLProgramState::create(program);
    }
    return state.get();
}

// A small front for the map lookup that avoids building a string at each draw. Names are compared
// by address, not by text, so the pointer must stay valid and unchanged; equal text at two
// addresses takes two slots that lead to the same state.
GLProgramState* Sprite::getSharedProgramState(const char* programName) {
    struct Slot {
        const char* name = nullptr;
        GLProgramState* state = nullptr;
        uint64_t generation = 0;
        GLContext::Id context = 0;
    };
    // One per standard program; the map above keeps the states alive.
    static std::array<Slot, 8> slots;
    const GLProgramCache* cache = GLProgramCache::getInstance();
    const GLContext::Id context = GLContext::current();
    for (Slot& slot : slots) {
        // Slots fill from the front and are never emptied, so the first one that is free or
        // matches ends the search.
        if (slot.name != nullptr && slot.name != programName) {
            continue;
        }
        // A null state is looked up again on each call, so a program that could not be made
        // earlier is picked up once it exists. The generation and context checks matter because
        // the slot holds a plain pointer, and the map lets go of a state when its program is
        // replaced.
        if (slot.name == nullptr || slot.state == nullptr || slot.generation != cache->getGeneration() ||
            slot.context != context) {
            slot.name = programName;
            slot.state = getSharedProgramState(std::string(programName));
            slot.generation = cache->getGeneration();
            slot.context = context;
        }
        return slot.state;
    }
    // Reached when other names hold all eight slots; the result is the same, at the cost of a map
    // lookup each time.
    return getSharedProgramState(std::string(programName));
}

GLProgramState* Sprite::drawingProgramState() const {
    if (programState_) {
        return programState_.get();
    }
    return getSharedProgramState(GLProgram::SHADER_POSITION_TEXTURE_COLOR);
}

// --- Drawing -------------------------------------------------------------------------------------

void Sprite::setOpacityModifyRGB(bool value) {
    Node::setOpacityModifyRGB(value);
    quadDirty_ = true;
}

const Quad& Sprite::cachedQuad() const {
    const int wide = texture_ ? texture_->getPixelsWide() : 0;
    const int high = texture_ ? texture_->getPixelsHigh() : 0;
    const float scale = Texture2D::getContentScaleFactor();
    // The pixel size and content scale are compared here because they can change without any
    // setter of the sprite being called, and the texture coordinates depend on them. Without a
    // texture both sizes count as 0.
    if (quadDirty_ || wide != quadPixelsWide_ || high != quadPixelsHigh_ || scale != quadContentScale_) {
        quad_ = buildQuad();
        quadDirty_ = false;
        quadPixelsWide_ = wide;
        quadPixelsHigh_ = high;
        quadContentScale_ = scale;
    }
    return quad_;
}

// Positions come from the rect's size in points, while texture coordinates are scaled to pixels
// and divided by the texture's pixel size. Flips swap only texture coordinates; the corners keep
// their places, already shifted by updateOffsetPosition.
Quad Sprite::buildQuad() const {
    Quad quad;
    const float x1 = offsetPosition_.x;
    const float y1 = offsetPosition_.y;
    const float x2 = x1 + rect_.size.width;
    const float y2 = y1 + rect_.size.height;
    quad.bottomLeft.x = x1;
    quad.bottomLeft.y = y1;
    quad.bottomRight.x = x2;
    quad.bottomRight.y = y1;
    quad.topLeft.x = x1;
    quad.topLeft.y = y2;
    quad.topRight.x = x2;
    quad.topRight.y = y2;

    if (texture_) {
        const float scale = Texture2D::getContentScaleFactor();
        const float wide = static_cast<float>(texture_->getPixelsWide());
        const float high = static_cast<float>(texture_->getPixelsHigh());
        const float rx = rect_.origin.x * scale;
        const float ry = rect_.origin.y * scale;
        // Texture row 0 is the picture's top, so v grows downwards through the rect.
        if (rectRotated_) {
            // Stored turned a quarter clockwise: the upright picture's left edge runs along the top.
            float left = rx / wide;
            // Width and height trade places here. With origin (10, 20), size 30 x 40, scale 2 and
            // a 256 x 256 texture, u runs from 20/256 to (20 + 80)/256 and v from 40/256 to (40 +
            // 60)/256.
            float right = (rx + rect_.size.height * scale) / wide;
            float top = ry / high;
            float bottom = (ry + rect_.size.width * scale) / high;
            // In the turned picture the upright x axis runs along v, so a horizontal flip swaps
            // top and bottom, and a vertical one swaps left and right.
            if (flippedX_) {
                std::swap(top, bottom);
            }
            if (flippedY_) {
                std::swap(left, right);
            }
            quad.bottomLeft.u = left;
            quad.bottomLeft.v = top;
            quad.bottomRight.u = left;
            quad.bottomRight.v = bottom;
            quad.topLeft.u = right;
            quad.topLeft.v = top;
            quad.topRight.u = right;
            quad.topRight.v = bottom;
        } else {
            // For the same numbers unrotated, u runs from 20/256 to 80/256 and v from 40/256 to
            // 120/256.
            float left = rx / wide;
            float right = (rx + rect_.size.width * scale) / wide;
            float top = ry / high;
            float bottom = (ry + rect_.size.height * scale) / high;
            if (flippedX_) {
                std::swap(left, right);
            }
            if (flippedY_) {
                std::swap(top, bottom);
            }
            quad.bottomLeft.u = left;
            quad.bottomLeft.v = bottom;
            quad.bottomRight.u = right;
            quad.bottomRight.v = bottom;
            quad.topLeft.u = left;
            quad.topLeft.v = top;
            quad.topRight.u = right;
            quad.topRight.v = top;
        }
    }

    const Color3B& color = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    Color4B vertexColor{color, opacity};
    // Without this flag the colour keeps its full strength and the opacity goes into alpha alone.
    if (isOpacityModifyRGB()) {
        vertexColor = {scaleChannel(color.r, opacity), scaleChannel(color.g, opacity),
                       scaleChannel(color.b, opacity), opacity};
    }
    quad.bottomLeft.color = vertexColor;
    quad.bottomRight.color = vertexColor;
    quad.topLeft.color = vertexColor;
    quad.topRight.color = vertexColor;
    return quad;
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    // Tested before the program state is looked up, so an empty sprite costs no lookup and the
    // texture is present when its name is read below.
    if (renderer == nullptr || !texture_ || rect_.size.width == 0.0f || rect_.size.height == 0.0f) {
        return;
    }
    GLProgramState* state = drawingProgramState();
    if (state == nullptr) {
        return;
    }
    // cachedQuad returns a reference to the member quad_, so the address passed points into this
    // sprite and not at a temporary.
    renderer->addCommand(QuadCommand::of(getGlobalZOrder(), texture_->getName(), state, blendFunc_,
                                         &cachedQuad(), 1, transform));
}

} // namespace engine
