#pragma once

#include "Classes/modules/CakeKind.h"

#include <array>

// The milk shake: cup, milk (pictured for the cup it is in), cream, shared decorations, candy, a decoration
// bone and its own free decorations.
class MilkshakeCake : public CakeKind<MilkshakeCake> {
    friend struct engine::CreateAccess;

public:
    static constexpr const char* kName = "MilkshakeCake";
    static constexpr const char* kArmatureFile = "studio/animation/cake/milk/milk.ExportJson";
    static constexpr const char* kCakePath = "content/cake/milk-shake";
    static constexpr int kPageSize = 7;
    static constexpr float kDecorationRise = 200.0f;
    static constexpr std::array<const char*, kPageSize> kBoneNames = {"cup",   "milk",         "cream", "",
                                                                      "candy", "decoration_1", ""};
    static constexpr std::array<int, 1> kPublicPages = {4};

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
