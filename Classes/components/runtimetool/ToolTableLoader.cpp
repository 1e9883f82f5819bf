/*
 * Reads a CSV tool table and builds a tool bar from it, one tool per accepted row. A row's cells
 * pass through a small lookup by column name into the new tool, its effects and its logic. The
 * tool is then registered with the manager, put on its page, given its bean and lastly handed to
 * the caller's callback. A bad page number or picture costs only its own row, and an unreadable
 * table still yields an empty bar.
 */
#include "Classes/components/runtimetool/ToolTableLoader.h"

#include "Classes/codebase_mine/core/utils/CSVParse.h"
#include "Classes/components/runtimetool/Tool.h"
#include "Classes/components/runtimetool/ToolBean.h"
#include "Classes/components/runtimetool/ToolManager.h"
#include "Classes/components/runtimetool/ToolPageControl.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/renderer/TextureCache.h"

#include <charconv>
#include <cstdint>

using namespace engine;

namespace {
constexpr const char* kTag = "ToolTableLoader";
} // namespace

// Skips leading spaces and tabs, then reads a signed number and ignores what follows it: " 2b"
// gives 2, "-1" gives -1, an empty cell or "abc" gives 0, and "99999999999" gives no value.
std::optional<int> ToolTableLoader::parsePage(std::string_view cell) {
    std::size_t start = 0;
    while (start < cell.size() && (cell[start] == ' ' || cell[start] == '\t')) {
        ++start;
    }
    cell.remove_prefix(start);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    // Tested apart from the other errors, since an overflowing number rejects the row while plain
    // text counts as 0.
    if (error == std::errc::result_out_of_range) {
        return std::nullopt;
    }
    if (error != std::errc()) {
        return 0;
    }
    (void)end;
    return value;
}

// Returns null only when the bar itself cannot be created.
ToolPageControl* ToolTableLoader::loadTools(const std::string& tablePath, float barHeight, float marginBottom,
                                            const Options& options) {
    ToolPageControl* bar = ToolPageControl::create(barHeight);
    if (bar == nullptr) {
        return nullptr;
    }
    bar->setMarginBottom(marginBottom);
    bar->setPageChaneCallback(options.pageChange);

    RefPtr<CSVParse> table = CSVParse::create(tablePath);
    if (!table) {
        Log::print(LogPriority::Error, kTag, "tool table %s cannot be read", tablePath.c_str());
        return bar;
    }
    ToolManager* manager = ToolManager::getInstance();
    // Row 0 holds the column names, so the tools start at row 1.
    for (unsigned int row = 1; row < table->getRows(); ++row) {
        auto cell = [&table, row](std::string_view column) {
            return std::string(table->getDatas(row, std::string(column)));
        };
        const std::string defaultImg = cell("defaultImg");
        const std::optional<int> page = parsePage(cell("page"));
        if (!page) {
            Log::print(LogPriority::Error, kTag, "%s row %u: page \"%s\" is out of range; row skipped",
                       tablePath.c_str(), row, cell("page").c_str());
            continue;
        }
        // Loading the picture before the tool is made lets a failed load drop the row with nothing
        // to undo. An empty name passes this test.
        if (!defaultImg.empty() && TextureCache::getInstance()->addImage(defaultImg) == nullptr) {
            Log::print(LogPriority::Error, kTag, "%s row %u: picture %s cannot be loaded; row skipped",
                       tablePath.c_str(), row, defaultImg.c_str());
            continue;
        }
        Tool* tool = Tool::create(defaultImg, cell("selectImg"), cell("useImg"));
        if (tool == nullptr) {
            continue;
        }
        if (options.readTag) {
            tool->setToolTag(cell(kTagColumn));
        }
        tool->setDragPoint(pointFromString(cell("dragPoint")));
        tool->setResponsePoint(pointFromString(cell("responsePoint")));
        tool->setActionPoint(pointFromString(cell("actionPoint")));

        tool->setDefaultState(manager->addDefaultEffect(cell("defaultEffect")));
        tool->setBeforeState(manager->addBeforeEffect(cell("beforeEffect")));
        tool->setUsingState(manager->addUsingEffect(cell("usingEffect")));
        tool->setAfterState(manager->addAfterEffect(cell("afterEffect")));
        tool->setClickState(manager->addClickEffect(cell("clickEffect")));
        tool->setLogicCode(manager->addLogic(cell(kLogicColumn)));

        // The logic first sees the still empty bean, and the default effect runs before the
        // tool has a page.
        manager->registerTool(tool);
        // Cells count pages from 1 and addTool from 0, so page 3 becomes index 2. A cell that read
        // as 0 becomes -1, which addTool puts on the first page.
        bar->addTool(tool, *page - 1);

        ToolBean bean;
        bean.model = options.model;
        bean.boneName = cell("boneName");
        bean.brushPath = cell("brushPath");
        bean.targetPath = cell("targetPath");
        bean.particle = cell(kParticleColumn);
        bean.soundLoop = cell("soundLoop");
        bean.soundClick = cell("soundClick");
        tool->setLogicData(bean);

        // Runs last, so the callback finds the tool with its effects, page and bean in place.
        if (options.toolAdded) {
            options.toolAdded(tool);
        }
    }
    return bar;
}
