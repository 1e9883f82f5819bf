#pragma once

#include "Classes/modules/CakeKind.h"

#include <array>

// The mini cake on its plate: plate, sponge, cream, shared decorations, candy and shared
// decorations again.
class MiniCake : public CakeKind<MiniCake> {
    friend struct engine::CreateAccess;

public:
    static constexpr const char* kName = "MiniCake";
    static constexpr const char* kArmatureFile = "studio/animation/cake/mini-cake/mini cake.ExportJson";
    static constexpr const char* kCakePath = "content/cake/cake";
    static constexpr int kPageSize = 6;
    static constexpr float kDecorationRise = 80.0f;
    static constexpr std::array<const char*, kPageSize> kBoneNames = {"plate", "cake",  "cream",
                                                                      "",      "candy", ""};
    static constexpr std::array<int, 2> kPublicPages = {4, 6};

protected:
    MiniCake() = default;
};
