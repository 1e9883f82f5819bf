/*
 * Sends key events through the engine's dispatcher and checks which layers are asked about the
 * back key, and in what order. The fixture's layers stand on a running scene and note their name
 * when asked; the newest comes first, and the first to answer true ends the round. Layers are
 * listed while they are on stage, so most cases only add and remove nodes. The list may change
 * while it is being walked, because a layer's answer can remove itself or another.
 */
#include "Classes/components/KeypadDispatchCenter.h"

#include "Classes/components/WynLayer.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/EventKeyboard.h"
#include "engine/2d/Scene.h"
#include "engine/base/LogCapture.h"
#include "engine/base/RefPtr.h"
#include "tests/engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class KeypadDispatchCenterTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Creates the center before any layer enters the stage or any key is sent.
        KeypadDispatchCenter::getInstance();
        scene_ = Scene::create();
        director->runWithScene(scene_.get());
        frames(1);
    }
    void TearDown() override {
        scene_ = nullptr;
        EngineFixture::TearDown();
    }
    // A layer on stage whose back key answers `answer` and records that it was asked.
    WynLayer* addLayer(const std::string& name, bool answer) {
        WynLayer* layer = WynLayer::create();
        // Name and answer are captured by value, because the callback runs long after this call
        // has returned.
        layer->setBackFunc([this, name, answer] {
            asked_.push_back(name);
            return answer;
        });
        // The order of these calls decides who is newest, and so who is asked first.
        scene_->addChild(layer);
        return layer;
    }
    void key(int code, bool pressed) { director->getEventDispatcher()->dispatchKey(code, pressed); }
    void pressBack() {
        key(KeyCode::Back, true);
        key(KeyCode::Back, false);
    }

    RefPtr<Scene> scene_;
    std::vector<std::string> asked_;
};

TEST_F(KeypadDispatchCenterTest, BackKeyAsksNewestFirstUntilOneAnswersTrue) {
    struct Case {
        bool newerAnswer;
        std::vector<std::string> asked;
    };
    // With true the round ends at the dialog; with false it goes on to the scene layer below it.
    for (const Case& c : {Case{true, {"dialog"}}, Case{false, {"dialog", "scene"}}}) {
        SCOPED_TRACE(c.newerAnswer);
        // Takes the previous case's layers off the stage, otherwise they would be asked too.
        scene_->removeAllChildren();
        asked_.clear();
        addLayer("scene", true);
        addLayer("dialog", c.newerAnswer);
        pressBack();
        EXPECT_EQ(asked_, c.asked);
    }
}

TEST_F(KeypadDispatchCenterTest, ActsOnReleaseNotOnPress) {
    addLayer("scene", true);
    key(KeyCode::Back, true);
    EXPECT_TRUE(asked_.empty());
    key(KeyCode::Back, false);
    EXPECT_EQ(asked_, (std::vector<std::string>{"scene"}));
}

TEST_F(KeypadDispatchCenterTest, OtherKeysAreOnlyLogged) {
    addLayer("scene", true);
    LogCapture capture;
    key(82, true);
    key(82, false);
    EXPECT_TRUE(asked_.empty());
    // One line for the press and one for the release.
    EXPECT_EQ(capture.count("82", "KeypadDispatchCenter"), 2);
}

TEST_F(KeypadDispatchCenterTest, AnOverlayThatLeftIsNoLongerAsked) {
    addLayer("scene", true);
    WynLayer* dialog = addLayer("dialog", true);
    dialog->removeFromParent();
    pressBack();
    EXPECT_EQ(asked_, (std::vector<std::string>{"scene"}));
}

TEST_F(KeypadDispatchCenterTest, ADialogMayCloseItselfWhileAsked) {
    addLayer("scene", true);
    WynLayer* dialog = WynLayer::create();
    dialog->setBackFunc([this, dialog] {
        asked_.push_back("dialog");
        // The dialog leaves the list in the middle of its own turn. Since it answers false, the
        // round must still reach the scene layer, and the second press shows that the dialog is
        // gone for good.
        dialog->removeFromParent();
        return false;
    });
    scene_->addChild(dialog);
    pressBack();
    EXPECT_EQ(asked_, (std::vector<std::string>{"dialog", "scene"}));
    asked_.clear();
    pressBack();
    EXPECT_EQ(asked_, (std::vector<std::string>{"scene"}));
}

TEST_F(KeypadDispatchCenterTest, ALayerMayRemoveAnOlderOneBeforeItIsAsked) {
    WynLayer* older = addLayer("older", true);
    WynLayer* newer = WynLayer::create();
    newer->setBackFunc([this, older] {
        asked_.push_back("newer");
        // The older layer would be next, as the newer one answers false, but it left the stage
        // during this round and must be passed over.
        older->removeFromParent();
        return false;
    });
    scene_->addChild(newer);
    pressBack();
    EXPECT_EQ(asked_, (std::vector<std::string>{"newer"}));
}

TEST_F(KeypadDispatchCenterTest, ListedObjectsAreHeldAndOthersSkipped) {
    addLayer("scene", false);
    RefPtr<Node> plain(Node::create());
    // The count is compared with its value before listing, so the check holds whatever other
    // references the node has.
    const unsigned int before = plain->getReferenceCount();
    KeypadDispatchCenter* center = KeypadDispatchCenter::getInstance();
    center->addDelegate(plain.get());
    EXPECT_EQ(plain->getReferenceCount(), before + 1);
    // The plain node is the newest entry but has no back function to ask; it is skipped without
    // ending the round.
    pressBack();
    EXPECT_EQ(asked_, (std::vector<std::string>{"scene"}));
    center->removeDelegate(plain.get());
    EXPECT_EQ(plain->getReferenceCount(), before);
    center->keyMenuClicked();
    // Still the one entry from the back key: the menu key asks no layer's back function.
    EXPECT_EQ(asked_.size(), 1u);
}

} // namespace
