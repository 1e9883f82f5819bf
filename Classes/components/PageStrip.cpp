/*
 * Computes positions and steps for rows of pages and their dots. The functions keep no state: the
 * caller owns the page and dot lists, passes them in and stores what comes back, such as the
 * clamped page index or the remaining glide distance.
 */
#include "Classes/components/PageStrip.h"

#include "engine/2d/Layer.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"

#include <algorithm>

using namespace engine;

namespace page_strip {

Layer* makePage(const Size& size) {
    Layer* page = Layer::create();
    page->setContentSize(size);
    page->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return page;
}

int placePages(const std::vector<Layer*>& pages, int current, const Size& size) {
    const int count = static_cast<int>(pages.size());
    // An empty list is handled apart because std::clamp with an upper bound of -1 is undefined.
    // With three pages 640 wide and current 1, the pages go to x -640, 0 and 640.
    const int index = count == 0 ? 0 : std::clamp(current, 0, count - 1);
    for (int i = 0; i < count; ++i) {
        pages[static_cast<std::size_t>(i)]->setPosition(static_cast<float>(i - index) * size.width, 0.0f);
        pages[static_cast<std::size_t>(i)]->setContentSize(size);
    }
    return index;
}

void placeDots(const std::vector<Sprite*>& dots, float stripWidth, const Size& dot, int current) {
    const float count = static_cast<float>(dots.size());
    // The centre of the first dot. Three dots 16 wide take 48 + 40 = 88 points, so on a 640 strip
    // they stand at 284, 320 and 356.
    float x = (stripWidth - (count * dot.width + (count - 1.0f) * kDotSpacing)) / 2.0f + dot.width / 2.0f;
    for (Sprite* sprite : dots) {
        sprite->setPosition(x, dot.height / 2.0f);
        x += dot.width + kDotSpacing;
    }
    markDot(dots, current);
}

// An index that matches no dot hides all the overlays.
void markDot(const std::vector<Sprite*>& dots, int index) {
    for (std::size_t i = 0; i < dots.size(); ++i) {
        if (Node* overlay = dots[i]->getChildByTag(kSelectedDotTag)) {
            overlay->setVisible(static_cast<int>(i) == index);
        }
    }
}

Sprite* makeDot(const std::string& dotPicture, const std::string& selectedPicture, const Size& dot,
                const char* logTag) {
    Sprite* sprite = Sprite::create(dotPicture);
    if (sprite == nullptr) {
        Log::print(LogPriority::Error, logTag, "not found img:%s", dotPicture.c_str());
        // An empty sprite stands in, so the caller still gets one dot per page and dot indexes
        // keep matching page indexes.
        sprite = Sprite::create();
    }
    Sprite* overlay = Sprite::create(selectedPicture);
    if (overlay == nullptr) {
        Log::print(LogPriority::Error, logTag, "not found img:%s", selectedPicture.c_str());
        overlay = Sprite::create();
    }
    overlay->setPosition(dot.width / 2.0f, dot.height / 2.0f);
    sprite->addChild(overlay, 0, kSelectedDotTag);
    return sprite;
}

// The distance is signed but the speed must not be negative. The last frame returns exactly what
// is left, so the pages never overshoot: -100 at speed 500 and dt 0.1 moves -50, then -50 and
// finishes.
float glideStep(float& distance, float speed, float dt, int direction, bool& finished) {
    const float step = speed * dt;
    finished = false;
    if (direction == 0 ? distance + step < 0.0f : distance - step > 0.0f) {
        distance += direction == 0 ? step : -step;
        return direction == 0 ? -step : step;
    }
    const float last = distance;
    distance = 0.0f;
    finished = true;
    return last;
}

float limitedDrag(const Layer* first, const Layer* last, int direction, float dx, float leftLimit,
                  float rightLimit) {
    const float firstLeft = first->getPositionX() - first->getContentSize().width / 2.0f;
    const float lastRight = last->getPositionX() + last->getContentSize().width / 2.0f;
    // With the last right edge at 320, a limit of 0 and dx -400, the drag is cut to -320.
    if (direction == 0 && lastRight + dx <= rightLimit) {
        return rightLimit - lastRight;
    }
    if (direction == 1 && firstLeft + dx >= leftLimit) {
        return leftLimit - firstLeft;
    }
    return dx;
}

void movePages(const std::vector<Layer*>& pages, float dx) {
    for (Layer* page : pages) {
        page->setPositionX(page->getPositionX() + dx);
    }
}

} // namespace page_strip
