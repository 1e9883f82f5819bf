#pragma once

#include "Classes/components/runtimetool/ToolPageControl.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Armature;
}

class Tool;

// Turns a tool table into a tool bar: one tool per row, with its pictures, points, effect and
// logic names and configuration record, registered with the tool manager and put on its page.
// The bath, spa and make-up base layers share it; they differ only in the options.
class ToolTableLoader {
public:
    struct Options {
        // Every tool's ToolBean::model.
        engine::Armature* model = nullptr;
        // The spa and make-up tables carry a "tag" column; the bath's is not read.
        bool readTag = false;
        // The bar's page-change callback (1-based page).
        std::function<void(int)> pageChange;
        // Called after each row's tool is complete (spa and make-up).
        std::function<void(Tool*)> toolAdded;
    };

    // The header a tool table must carry (every loader reads these; "tag" only some).
    static constexpr std::string_view kColumns[] = {
        "defaultImg",    "selectImg",   "useImg",      "page",        "defaultEffect",
        "beforeEffect",  "usingEffect", "afterEffect", "clickEffect", "logic",
        "particle",      "boneName",    "soundLoop",   "soundClick",  "dragPoint",
        "responsePoint", "actionPoint", "targetPath",  "brushPath"};
    static constexpr std::string_view kTagColumn = "tag";
    static constexpr std::string_view kEffectColumns[] = {"defaultEffect", "beforeEffect", "usingEffect",
                                                          "afterEffect", "clickEffect"};
    static constexpr std::string_view kLogicColumn = "logic";
    static constexpr std::string_view kPictureColumns[] = {"defaultImg", "selectImg", "useImg"};
    static constexpr std::string_view kParticleColumn = "particle";

    // The new bar (empty when the table cannot be read). The tool manager must be registered
    // under the scene's content layer first, or no tool is registered.
    static ToolPageControl* loadTools(const std::string& tablePath, float barHeight, float marginBottom,
                                      const Options& options);
    // A tagged table (spa, make-up) for a layer: the layer's model on every tool, its toolAdded
    // after each one, page changes to its pageChange; `page` becomes the bar's current page.
    template <class Layer, class Page>
    static ToolPageControl* loadTaggedTools(Layer* layer, const std::string& tablePath, float barHeight,
                                            float marginBottom, Page& page) {
        Options options;
        options.model = layer->getModel();
        options.readTag = true;
        options.pageChange = [layer](int changed) { layer->pageChange(changed); };
        options.toolAdded = [layer](Tool* tool) { layer->toolAdded(tool); };
        ToolPageControl* bar = loadTools(tablePath, barHeight, marginBottom, options);
        if (bar) {
            page = bar->getCurPageIndex();
        }
        return bar;
    }

    // A "page" cell: its leading decimal digits; text that is no number reads 0; a number too
    // long for 32 bits is no value.
    static std::optional<int> parsePage(std::string_view cell);
};
