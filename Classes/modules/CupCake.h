/*
 * Describes the cup cake to the CakeKind template as a set of constants, adding no behaviour of
 * its own.
 */
#pragma once

#include "Classes/modules/CakeKind.h"

#include <array>

// The cup cake: cup, sponge, cream, shared decorations, candy and shared decorations again.
class CupCake : public CakeKind<CupCake> {
    // The constructor is protected, so the creation helper needs this access to build one.
    friend struct engine::CreateAccess;

public:
    static constexpr const char* kName = "CupCake";
    static constexpr const char* kArmatureFile = "studio/animation/cake/cup-cake/cup cake.ExportJson";
    static constexpr const char* kCakePath = "content/cake/cup-cake";
    static constexpr int kPageSize = 6;
    static constexpr float kDecorationRise = 80.0f;
    static constexpr std::array<const char*, kPageSize> kBoneNames = {"cup", "cake",  "cream",
                                                                      "",    "candy", ""};
    // Numbered from 1, unlike the array above: pages 4 and 6 are its empty entries at indexes 3
    // and 5, so both lists must change together.
    static constexpr std::array<int, 2> kPublicPages = {4, 6};

protected:
    CupCake() = default;
};
