#pragma once

#include "engine/base/Size.h"

#include <string>
#include <vector>

namespace engine {
class Layer;
class Node;
class Sprite;
} // namespace engine

// The geometry both paged strips share (the item pager and the tool bar): pages side by side at
// ((i - current) x width, 0), a centred row of page dots with a selected overlay, the glide to a
// page, and the drag limits of the end pages.
namespace page_strip {

constexpr float kDotSpacing = 20.0f;
constexpr unsigned int kSelectedDotTag = 1001;

// A new page: a layer of the strip's size whose (0.5, 0.5) anchor is only its pivot.
engine::Layer* makePage(const engine::Size& size);
// Places every page by the current one (clamped into range, and returned) and gives each the size.
int placePages(const std::vector<engine::Layer*>& pages, int current, const engine::Size& size);
// Centres the dots in a row with 20-point gaps at y = dot height / 2 and shows the current one.
void placeDots(const std::vector<engine::Sprite*>& dots, float stripWidth, const engine::Size& dot,
               int current);
// Shows the selected overlay of that dot only.
void markDot(const std::vector<engine::Sprite*>& dots, int index);
// A dot sprite with its selected overlay (an empty one, logged, when a picture is missing).
engine::Sprite* makeDot(const std::string& dotPicture, const std::string& selectedPicture,
                        const engine::Size& dot, const char* logTag);
// One frame of a glide: the step the pages move by; `distance` shrinks towards 0 and `finished`
// turns true on the frame that reaches it. Direction 0 glides leftwards (negative distance).
float glideStep(float& distance, float speed, float dt, int direction, bool& finished);
// The move a drag by dx makes: an end page is pulled at most as far as its edge (read from the
// page's centre anchor) reaching the limit. Direction 0 drags leftwards.
float limitedDrag(const engine::Layer* first, const engine::Layer* last, int direction, float dx,
                  float leftLimit, float rightLimit);
void movePages(const std::vector<engine::Layer*>& pages, float dx);

} // namespace page_strip
