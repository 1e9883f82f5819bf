#pragma once

#include "Classes/components/GridView.h"
#include "engine/base/Vec2.h"

#include <string>

namespace engine {
class Node;
class Sprite;
} // namespace engine

// The item popup of the dress-up and make-up rooms: a picture at the right edge of the screen with
// an overlay, holding a vertical item grid that starts just outside its right edge. Showing slides
// the popup in by its width and, after it, the grid by its own; hiding slides both back out.
class ItemPopup {
public:
    static constexpr float kSlideSeconds = 0.15f;
    static constexpr float kGridDelay = 0.3f;
    static constexpr float kGridMargin = 35.0f;
    static constexpr float kGridSpacing = 10.0f;
    static constexpr int kOverlayZOrder = 100;
    static constexpr int kGridZOrder = 50;

    // The popup, anchored middle-left at the visible right edge and design height `designY`, hidden,
    // with its overlay in the middle; null (logged) without the picture.
    static engine::Sprite* createPopup(const std::string& picture, const std::string& overlay, float designY);
    // The hidden grid inside the popup, 35 points smaller than it, one column, items 10 apart.
    static GridView* createGrid(engine::Sprite* popup, GridView::ItemClickCallback onClick);
    // A room's popup and grid: the popup on `parent` at z 0 and, unless `grid` is there already,
    // its grid; false (the rest not built) when the popup or the grid cannot be made.
    static bool addTo(engine::Node* parent, const std::string& picture, const std::string& overlay,
                      float designY, GridView::ItemClickCallback onClick, engine::Sprite*& popup,
                      GridView*& grid);
    // Where showing starts: the popup at the design right edge, the grid at the popup's right edge.
    static engine::Vec2 popupStart(float designY);
    static engine::Vec2 gridStart(const engine::Sprite* popup);
    // The grid glides back to its start once it is in.
    static void slideIn(engine::Sprite* popup, GridView* grid, float designY);
    // The popup follows the grid after `popupDelay`; both end hidden at their starts.
    static void slideOut(engine::Sprite* popup, GridView* grid, float designY, float popupDelay);
};
