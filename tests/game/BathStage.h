#pragma once

#include "CareStage.h"

#include "Classes/scene/BathScene.h"

namespace scenetest {

// The bath on the care stage; the spa it leads to is a stand-in.
class BathStage : public CareStage {
protected:
    void SetUp() override {
        CareStage::SetUp();
        registerScene(GameController::kSpaScene, "spa");
    }

    BathScene* enterBath(bool waitForGuide = true) {
        bath = enterCareScene<BathScene>(GameController::kBathScene, waitForGuide);
        return bath;
    }

    engine::Armature* model() const override { return bath->getModel(); }
    ToolPageControl* bar() const override { return bath->getToolBar(); }

    BathScene* bath = nullptr;
};

} // namespace scenetest
