#pragma once

#include "Classes/modules/BaseCake.h"
#include "engine/base/Create.h"

#include <algorithm>
#include <string>

// What the four cake kinds answer alike, read from the kind's own constants: kCakePath, kPageSize,
// kBoneNames (one a page, "" for none), kPublicPages (pages drawing on the shared folder),
// kDecorationRise and kName. A kind holds only those and whatever it does beyond them.
template <class Kind> class CakeKind : public BaseCake {
public:
    // Null when the layer cannot be built.
    static Kind* createWithFile(const std::string& armatureFile) {
        return engine::createWith<Kind>(&Kind::initWithFile, armatureFile);
    }

    void initPageViewer() override { buildPageViewer(); }
    std::string getCakePath() override { return Kind::kCakePath; }
    int getPageSize() override { return Kind::kPageSize; }
    bool isPublicRes(int page) override {
        return std::find(Kind::kPublicPages.begin(), Kind::kPublicPages.end(), page) !=
               Kind::kPublicPages.end();
    }
    std::string getBoneName(int page) override { return boneOf(Kind::kBoneNames, page); }
    std::string getCakeName() override { return Kind::kName; }
    engine::Vec2 getDecPos() override { return decorationLanding(Kind::kDecorationRise); }

protected:
    CakeKind() = default;
};
