/*
 * Describes the lollipops to the CakeKind template as a set of constants, adding no behaviour of
 * its own.
 */
#pragma once

#include "Classes/modules/CakeKind.h"

#include <array>

// The lollipops: cup, sponge, syrup, shared decorations, candy and its own decoration bone.
class LollipopsCake : public CakeKind<LollipopsCake> {
    // The constructor is protected, so the creation helper needs this access to build one.
    friend struct engine::CreateAccess;

public:
    static constexpr const char* kName = "LollipopsCake";
    static constexpr const char* kArmatureFile = "studio/animation/cake/lollipop/lollipop.ExportJson";
    static constexpr const char* kCakePath = "content/cake/lollipop";
    static constexpr int kPageSize = 6;
    static constexpr float kDecorationRise = 80.0f;
    static constexpr std::array<const char*, kPageSize> kBoneNames = {"cup", "cake",  "syrup",
                                                                      "",    "candy", "decoration"};
    // Numbered from 1, unlike the array above: page 4 is its empty entry at index 3. The sixth
    // page names a bone and so is left out.
    static constexpr std::array<int, 1> kPublicPages = {4};

protected:
    LollipopsCake() = default;
};
