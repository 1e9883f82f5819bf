/*
 * Opens the yes/no dialog on a plain layer through showInNode and checks its whole life: one
 * dialog at a time, the opening bounce, and the ways it can end. SetUp writes a small layout and
 * two button pictures, so the taps can aim at known places, and puts a layer with its own back
 * handler on the scene. Answers land in answers_ and back presses that reach the layer land in
 * sceneBacks_, so a test can tell an answer from a plain close. The current dialog is shared
 * static state, which is why the tests look at getCurrent after each ending.
 */
#include "Classes/components/PopDialog.h"

#include "GuiStage.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// These two points repeat the button positions in the layout that SetUp writes; if one changes,
// the other must follow or the taps miss.
const Vec2 kYes(200, 400);
const Vec2 kNo(440, 400);

class PopDialogTest : public gui_test::GuiStage {
protected:
    void SetUp() override {
        GuiStage::SetUp();
        picture("ui/popup/yes.png", 120, 60);
        picture("ui/popup/no.png", 120, 60);
        file(PopDialog::kLayoutFile, R"({"version": 1, "root": {"kind": "Layout", "name": "root",
            "size": [640, 960], "swallowTouches": true, "children": [
            {"kind": "Text", "name": "text", "text": "layout text", "position": [320, 600]},
            {"kind": "Button", "name": "btn_yes", "normal": "ui/popup/yes.png", "position": [200, 400]},
            {"kind": "Button", "name": "btn_no", "normal": "ui/popup/no.png", "position": [440, 400]}]}})");
        layer_ = WynLayer::create();
        // Returning true reports the key as handled. The counter shows whether a press got past
        // the dialog to the layer.
        layer_->setBackFunc([this] {
            ++sceneBacks_;
            return true;
        });
        scene()->addChild(layer_.get());
        frames(1);
        // Sounds made while the stage was set up are drained here, so the exact sound lists in the
        // tests hold nothing but the dialog's own.
        takeSounds();
    }
    void TearDown() override {
        // The reference is dropped before the base class takes the stage down, so the layer does
        // not outlive it through this fixture.
        layer_ = nullptr;
        GuiStage::TearDown();
    }

    PopDialog* ask(const std::string& text) {
        return PopDialog::showInNode(layer_.get(), text, [this](bool yes) { answers_.push_back(yes); });
    }
    static std::string textOf(PopDialog* dialog) {
        return Helper::seekTextByName(dialog->getRoot(), "text")->getString();
    }

    RefPtr<WynLayer> layer_;
    std::vector<bool> answers_;
    int sceneBacks_ = 0;
};

TEST_F(PopDialogTest, OneDialogAtATimeWithTheFirstQuestionAndAnswerHandler) {
    PopDialog* first = ask("Leave?");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(PopDialog::getCurrent(), first);
    EXPECT_EQ(first->getParent(), layer_.get());
    EXPECT_EQ(first->getTag(), 1124u);
    EXPECT_EQ(first->getLocalZOrder(), 65535);
    EXPECT_EQ(first->getRoot()->getLocalZOrder(), 10);
    EXPECT_EQ(textOf(first), "Leave?");
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"sound/ui/button_common1.mp3"});

    // The second question gets its own answer list, so an answer sent to the wrong handler would
    // show up in one of the two checks after the tap.
    std::vector<bool> secondAnswers;
    PopDialog* second = PopDialog::showInNode(layer_.get(), "Really?",
                                              [&secondAnswers](bool yes) { secondAnswers.push_back(yes); });
    EXPECT_EQ(second, first);
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_EQ(textOf(first), "Leave?");
    int dialogs = 0;
    for (Node* child : layer_->getChildren()) {
        dialogs += dynamic_cast<PopDialog*>(child) ? 1 : 0;
    }
    EXPECT_EQ(dialogs, 1);

    seconds(0.5);
    tap(kYes);
    EXPECT_EQ(answers_, std::vector<bool>{true});
    EXPECT_TRUE(secondAnswers.empty());
}

TEST_F(PopDialogTest, PopsWithAShortBounce) {
    PopDialog* dialog = ask("Leave?");
    // Thirteen frames are the one idle frame plus twelve steps up to 1.1; the next twelve bring
    // the scale back to 1.0.
    frames(13); // the action's first step comes one frame after it is run
    EXPECT_NEAR(dialog->getScaleX(), 1.1f, 0.001f);
    frames(12);
    EXPECT_NEAR(dialog->getScaleX(), 1.0f, 0.001f);
}

TEST_F(PopDialogTest, YesAndNoEachAnswerOnceAndCloseTheDialog) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        answers_.clear();
        // The reference keeps the closed dialog alive. Its parent can still be read, and the next
        // dialog cannot reuse its address, which would make the comparison below meaningless.
        RefPtr<PopDialog> dialog(ask("Leave?"));
        seconds(0.5);
        tap(yes ? kYes : kNo);
        EXPECT_EQ(answers_, std::vector<bool>{yes});
        EXPECT_EQ(dialog->getParent(), nullptr);
        EXPECT_EQ(PopDialog::getCurrent(), nullptr);
        // Gone from the stage: another tap where the buttons were answers nothing.
        tap(kYes);
        tap(kNo);
        EXPECT_EQ(answers_.size(), 1u);
        // A new question opens a new dialog.
        takeSounds();
        PopDialog* next = ask("Again?");
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next, dialog.get());
        EXPECT_EQ(takeSounds().size(), 1u);
        // Without this close the second pass of the loop would get this dialog back from ask,
        // along with its old question.
        next->close();
    }
}

TEST_F(PopDialogTest, BackKeyClosesWithoutAnAnswerAndStopsThere) {
    ask("Leave?");
    seconds(0.5);
    backKey();
    EXPECT_EQ(PopDialog::getCurrent(), nullptr);
    EXPECT_TRUE(answers_.empty());
    EXPECT_EQ(sceneBacks_, 0);
    // With the dialog gone the scene has the key again.
    backKey();
    EXPECT_EQ(sceneBacks_, 1);
}

TEST_F(PopDialogTest, AnEmptyTextKeepsTheLayoutsText) {
    EXPECT_EQ(textOf(ask("")), "layout text");
}

TEST_F(PopDialogTest, WithoutAHandlerTheButtonsDoNothingButTheBackKeyCloses) {
    PopDialog* dialog = PopDialog::showInNode(layer_.get(), "Leave?", nullptr);
    seconds(0.5);
    tap(kYes);
    tap(kNo);
    EXPECT_EQ(PopDialog::getCurrent(), dialog);
    EXPECT_EQ(dialog->getParent(), layer_.get());
    backKey();
    EXPECT_EQ(PopDialog::getCurrent(), nullptr);
}

TEST_F(PopDialogTest, LeavingTheStageWithItsParentEndsTheDialogWithoutAnAnswer) {
    RefPtr<PopDialog> dialog(ask("Leave?"));
    // layer_ still holds the layer, so it is leaving the stage that ends the dialog here and not
    // the destruction of its parent.
    scene()->removeChild(layer_.get(), true);
    EXPECT_EQ(PopDialog::getCurrent(), nullptr);
    EXPECT_TRUE(answers_.empty());
    RefPtr<Layer> other = Layer::create();
    scene()->addChild(other.get());
    PopDialog* next = PopDialog::showInNode(other.get(), "Next?", nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, dialog.get());
}

TEST_F(PopDialogTest, WithoutItsLayoutNoDialogOpens) {
    // With the layout gone, showInNode gives null, and neither the current dialog nor the opening
    // sound may be left behind as a trace of the failed attempt.
    std::filesystem::remove(root_ / PopDialog::kLayoutFile);
    EXPECT_EQ(ask("Leave?"), nullptr);
    EXPECT_EQ(PopDialog::getCurrent(), nullptr);
    EXPECT_TRUE(takeSounds().empty());
}

} // namespace
