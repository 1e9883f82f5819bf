#pragma once

#include "Classes/components/GridView.h"
#include "engine/base/RefPtr.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

class ItemGridAdapter;
class WynLayer;

// The nail studio's pop-up item panel: a one-row item grid on a panel that rises above the tray,
// filled with a category's icons, loaded once per category, which hop in from the end the first
// time. The design layer and the preset scene each own one.
class NailItemPanel {
public:
    static constexpr const char* kPopupPicture = "content/nailpreset/table_popup.png";
    static constexpr const char* kBorderPicture = "ui/item_border.png";
    static constexpr float kSlideSeconds = 0.25f;

    struct Style {
        // The icon folder of a category ("%s" is the category).
        const char* iconFolderPattern;
        // At most this many icons hop, the last ones; 0 for all.
        int hoppingIcons;
        // The wait after each hop.
        float hopPause;
        // A line to the log when a category's icons come from the cache.
        bool logCacheHits;
    };

    explicit NailItemPanel(Style style) : style_(style) {}
    NailItemPanel(const NailItemPanel&) = delete;
    NailItemPanel& operator=(const NailItemPanel&) = delete;

    // The hidden panel in the owner's UI layer and its grid; false when the panel's picture or the
    // grid cannot be made.
    bool build(WynLayer* owner, GridView::ItemClickCallback itemClick);
    // Lowers a shown panel first, then loads the category and raises the panel above a tray of
    // that height.
    void showItemPanel(const std::string& category, float trayHeight);
    void hideItemPanel();
    void prepareItemData(const std::string& category);
    void playIconAnimation(const std::vector<engine::Node*>& icons);

    engine::Sprite* getPopup() const { return popup_.get(); }
    GridView* getGrid() const { return grid_.get(); }
    ItemGridAdapter* getAdapter() const { return adapter_.get(); }
    // The icons of a category once loaded; empty before.
    std::vector<engine::Node*> cachedIcons(const std::string& category) const;

private:
    void placeAtRest();

    Style style_;
    WynLayer* owner_ = nullptr;
    engine::RefPtr<engine::Sprite> popup_;
    engine::RefPtr<GridView> grid_;
    engine::RefPtr<ItemGridAdapter> adapter_;
    std::map<std::string, std::vector<engine::RefPtr<engine::Sprite>>> iconCache_;
};
