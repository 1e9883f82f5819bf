#pragma once

#include "CareStage.h"

#include "Classes/scene/SpaScene.h"

namespace scenetest {

// The spa on the care stage; the make-up room it leads to is a stand-in.
class SpaStage : public CareStage {
protected:
    void SetUp() override {
        CareStage::SetUp();
        registerScene(GameController::kMakeUpScene, "make-up");
    }

    SpaScene* enterSpa(bool waitForGuide = true) {
        spa = enterCareScene<SpaScene>(GameController::kSpaScene, waitForGuide);
        return spa;
    }

    engine::Armature* model() const override { return spa->getModel(); }
    ToolPageControl* bar() const override { return spa->getToolBar(); }

    SpaScene* spa = nullptr;
};

} // namespace scenetest
