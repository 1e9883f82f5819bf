#pragma once

#include "Classes/modules/BaseCake.h"
#include "engine/base/Create.h"

#include <array>

// The milk shake: cup, milk (pictured for the cup it is in), cream, shared decorations, candy, a decoration
// bone and its own free decorations.
class MilkshakeCake : public BaseCake {
    friend struct engine::CreateAccess;

public:
    static constexpr const char* kArmatureFile = "studio/animation/cake/milk/milk.ExportJson";
    static constexpr const char* kCakePath = "content/cake/milk-shake";
    static constexpr int kPageSize = 7;
    static constexpr float kDecorationRise = 200.0f;
    static const std::array<const char*, kPageSize> kBoneNames;

    // Null when the layer cannot be built.
    static MilkshakeCake* createWithFile(const std::string& armatureFile);

    bool initWithFile(const std::string& armatureFile) override;
    void initPageViewer() override;
    std::string getCakePath() override { return kCakePath; }
    int getPageSize() override { return kPageSize; }
    bool isPublicRes(int page) override;
    std::string getBoneName(int page) override;
    std::string getCakeName() override { return "MilkshakeCake"; }
    engine::Vec2 getDecPos() override;

    // The milk bone always shows the picture of the chosen cup and milk together.
    void pageItemClick(engine::Node* item, int page, int itemIndex) override;

    int getCupIndex() const { return cupIndex_; }
    int getMilkIndex() const { return milkIndex_; }

protected:
    MilkshakeCake() = default;

private:
    int cupIndex_ = 1;
    int milkIndex_ = 1;
};
