#pragma once

#include "ToolStage.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/base/Color.h"

#include <functional>
#include <string>
#include <vector>

namespace tooltest {

// A tool stage with the guest armature at the origin of the content layer, a tool whose logic is
// created by name and given a bean on that armature, and the logic events recorded.
//
// Bones (pictures centred on them): "spot_b" 40 x 40 at (200, 300) and "spot_a" 40 x 40 at
// (210, 310), overlapping; "bare" without a display; "body" 40 x 40 at (400, 300), opaque in its top
// half and transparent below; "cheek" 40 x 40 on the armature's origin; "face" like the body at (300, 600)
// with scale 2 x 1.5 (its bone data).
class LogicStage : public ToolStage {
protected:
    void SetUp() override {
        ToolStage::SetUp();
        picture("spot.png", 40, 40);
        for (const char* half : {"body.png", "face.png"}) {
            drawn(half, 40, 40, [](int, int y) {
                return y < 20 ? engine::Color4B{200, 100, 50, 255} : engine::Color4B{0, 0, 0, 0};
            });
        }
        picture("bubble.png", 10, 10);
        file("guest.ExportJson", R"({"armatures":[{"name":"guest","bones":[
          {"name":"spot_b","x":200,"y":300,"displays":[{"type":"image","path":"spot.png"}]},
          {"name":"spot_a","x":210,"y":310,"displays":[{"type":"image","path":"spot.png"}]},
          {"name":"bare","x":0,"y":0},
          {"name":"cheek","x":0,"y":0,"displays":[{"type":"image","path":"spot.png"}]},
          {"name":"body","x":400,"y":300,"displays":[{"type":"image","path":"body.png"}]},
          {"name":"face","x":300,"y":600,"scaleX":2,"scaleY":1.5,
           "displays":[{"type":"image","path":"face.png"}]}]}]})");
        ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo("guest.ExportJson"));
        guest = engine::Armature::create("guest");
        ASSERT_TRUE(guest);
        content->addChild(guest.get());
        listeners.clear();
        for (const char* name : {"logic_begin", "logic_move", "logic_done", "logic_click"}) {
            listeners.push_back(director->getEventDispatcher()->addCustomEventListener(
                name, [this, name](engine::EventCustom* event) {
                    const auto* data = static_cast<LogicData*>(event->getUserData());
                    events.push_back(std::string(name) + " " + data->name);
                    eventTools.push_back(data->tool);
                }));
        }
        events.clear();
        eventTools.clear();
    }
    void TearDown() override {
        for (engine::EventListenerCustom* listener : listeners) {
            director->getEventDispatcher()->removeEventListener(listener);
        }
        listeners.clear();
        logic = nullptr;
        guest = nullptr;
        ToolStage::TearDown();
    }

    void drawn(const std::string& path, int width, int height,
               const std::function<engine::Color4B(int, int)>& pixel) {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const engine::Color4B c = pixel(x, y);
                rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
            }
        }
        const std::filesystem::path full = root_ / path;
        std::filesystem::create_directories(full.parent_path());
        engine::Image image;
        image.initWithRawData(rgba, width, height);
        ASSERT_TRUE(image.saveToPng(full.string())) << full;
    }

    // A new logic of that name on a tool in the content layer, given the bean.
    template <class T = OperateLogic> T* makeLogic(const std::string& name, ToolBean bean) {
        if (tool == nullptr) {
            tool = Tool::create(kNormal, kSelect, kUse);
            content->addChild(tool);
        }
        engine::RefPtr<OperateLogic> made = RuntimeFactory::getInstance()->getLogicByName(name);
        EXPECT_NE(made, nullptr) << name;
        logic = made;
        made->setToolAndNode(tool, content);
        beans.push_back(std::make_unique<ToolBean>(bean));
        made->setData(beans.back().get());
        return dynamic_cast<T*>(made.get());
    }
    ToolBean bean(const std::string& boneName, const std::string& target = "",
                  const std::string& brush = "") const {
        ToolBean b;
        b.model = guest.get();
        b.boneName = boneName;
        b.targetPath = target;
        b.brushPath = brush;
        return b;
    }
    engine::Node* display(const std::string& bone) const {
        return guest->getBone(bone)->getDisplayRenderNode();
    }
    std::vector<std::string> takeEvents() {
        std::vector<std::string> taken = events;
        events.clear();
        return taken;
    }

    engine::RefPtr<engine::Armature> guest;
    Tool* tool = nullptr;
    engine::RefPtr<OperateLogic> logic;
    std::vector<std::unique_ptr<ToolBean>> beans;
    std::vector<engine::EventListenerCustom*> listeners;
    std::vector<std::string> events;
    std::vector<Tool*> eventTools;
};

} // namespace tooltest
