/*
 * Base fixture for tests that drive the cake and table scenes: on top of SceneStage it points file
 * lookup at the generated pack and adds helpers that either act as a player or read back what the
 * scene shows. The acting helpers send touches and let game time pass, so a scene must already be
 * running. The reading ones walk the direct children of a WynLayer's UI layer or look into an
 * armature's bones, and tell pictures apart by comparing texture objects.
 */
#pragma once

#include "ContentPackPaths.h"
#include "SceneStage.h"

#include "Classes/components/GuideLayer.h"
#include "Classes/components/PageViewer.h"
#include "Classes/platform/android/RuntimePermissionManager.h"
#include "engine/2d/Sprite.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Helper.h"

#include <string>
#include <vector>

namespace scenetest {

// The cake and table scenes on the generated content pack.
class CakeStage : public SceneStage {
protected:
    void SetUp() override {
        SceneStage::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so this check keeps
        // the rest from running on a half-built stage.
        ASSERT_FALSE(HasFatalFailure());
        engine::FileUtils::getInstance()->setAssetRoot(ContentPackPaths::kAssetRoot);
    }
    void TearDown() override {
        // The manager is a singleton that outlives the test, so its callback is dropped here
        // before the objects it may refer to are torn down.
        RuntimePermissionManager::getInstance()->resultCallback.reset();
        SceneStage::TearDown();
    }

    // Ends the scene's guide with a tap once taps count, and lets it leave.
    void closeGuide(engine::Node* layer) {
        seconds(2.1);
        tap(engine::Vec2(320, 480));
        // Polls for at most 3 s. A failed ASSERT leaves only this helper, so a caller that depends
        // on the guide being gone has to check for a fatal failure itself.
        ASSERT_TRUE(framesUntil([layer] { return guideOf(layer) == nullptr; }, 3.0));
        seconds(1.5);
    }
    // Null means that the guide has left, which is what closeGuide waits for. The layer must be a
    // WynLayer.
    static GuideLayer* guideOf(engine::Node* layer) {
        auto* wyn = dynamic_cast<WynLayer*>(layer);
        for (engine::Node* child : wyn->getUILayer()->getChildren()) {
            if (auto* guide = dynamic_cast<GuideLayer*>(child)) {
                return guide;
            }
        }
        return nullptr;
    }
    // A one-finger swipe over the pager, from right to left (onto the next page) or back.
    void swipe(PageViewer* pager, bool toNext) {
        const engine::Vec2 centre = pager->convertToWorldSpace(
            engine::Vec2(pager->getContentSize().width / 2, pager->getContentSize().height / 2));
        // Six moves of 40 points make 240 in all: a swipe from x 320 to the next page ends at x
        // 80. The release comes at the last move's point and adds no travel.
        const float step = toNext ? -40.0f : 40.0f;
        touch(engine::TouchPhase::Began, centre);
        for (int i = 1; i <= 6; ++i) {
            touch(engine::TouchPhase::Moved, centre + engine::Vec2(step * static_cast<float>(i), 0.0f));
        }
        touch(engine::TouchPhase::Ended, centre + engine::Vec2(step * 6.0f, 0.0f));
        seconds(0.5);
    }
    // Whether the bone shows that picture file.
    static bool shows(engine::Armature* armature, const std::string& bone, const std::string& picture) {
        engine::Bone* found = armature->getBone(bone);
        auto* sprite = found
                           ? dynamic_cast<engine::Sprite*>(found->getDisplayManager()->getDisplayRenderNode())
                           : nullptr;
        // A missing bone or a display that is not a sprite counts as not shown.
        return sprite != nullptr &&
               sprite->getTexture() == engine::TextureCache::getInstance()->addImage(picture);
    }
    static bool showsPicture(engine::Sprite* sprite, const std::string& picture) {
        return sprite != nullptr &&
               sprite->getTexture() == engine::TextureCache::getInstance()->addImage(picture);
    }
    // The frame in the layer's UI layer, the last widget at the top z order.
    static engine::Widget* frameIn(WynLayer* layer) {
        engine::Widget* frame = nullptr;
        for (engine::Node* child : layer->getUILayer()->getChildren()) {
            if (auto* widget = dynamic_cast<engine::Widget*>(child);
                widget && widget->getLocalZOrder() == 65534) {
                // Overwritten on each match, so with several frames stacked the last child wins.
                frame = widget;
            }
        }
        return frame;
    }
    // Uses the same match as frameIn, which cannot tell one frame from two.
    static int framesIn(WynLayer* layer) {
        int count = 0;
        for (engine::Node* child : layer->getUILayer()->getChildren()) {
            if (auto* widget = dynamic_cast<engine::Widget*>(child);
                widget && widget->getLocalZOrder() == 65534) {
                ++count;
            }
        }
        return count;
    }
    // Passes a null frame through as null, so the result of frameIn can be handed in unchecked.
    static engine::Widget* widgetIn(engine::Widget* frame, const std::string& name) {
        return frame ? engine::Helper::seekWidgetByName(frame, name) : nullptr;
    }
    // How many star slots hold their star, landed.
    static int landedStars(engine::Widget* frame) {
        int count = 0;
        for (int n = 1; n <= 5; ++n) {
            engine::Widget* slot = widgetIn(frame, "star_d_" + std::to_string(n));
            // A slot that is not found gives an empty list and so adds nothing to the count.
            for (engine::Node* child : slot ? slot->getChildren() : std::vector<engine::Node*>{}) {
                if (showsPicture(dynamic_cast<engine::Sprite*>(child), "ui/star_s.png") &&
                    child->getScale() == 1.0f) {
                    ++count;
                }
            }
        }
        return count;
    }
    std::vector<std::string> alerts() const {
        std::vector<std::string> texts;
        for (const FakeJavaSide::Call& call : java->callsTo("SystemFunction", "popAlertDialog")) {
            // A call without arguments still gives an entry, so the size equals the number of
            // dialogs asked for.
            texts.push_back(call.args.empty() ? "" : call.args[0]);
        }
        return texts;
    }
};

} // namespace scenetest
