/*
 * Fits the mini cake into the shared cake steps: creation and set-up go straight on to BaseCake,
 * and page and landing questions are answered from this class's own constants.
 */
#include "Classes/modules/MiniCake.h"

using namespace engine;

const std::array<const char*, MiniCake::kPageSize> MiniCake::kBoneNames = {"plate", "cake",  "cream",
                                                                           "",      "candy", ""};

MiniCake* MiniCake::createWithFile(const std::string& armatureFile) {
    return engine::createWith<MiniCake>(&MiniCake::initWithFile, armatureFile);
}

bool MiniCake::initWithFile(const std::string& armatureFile) {
    return BaseCake::initWithFile(armatureFile);
}

void MiniCake::initPageViewer() {
    buildPageViewer();
}

// Pages count from 1, so 4 and 6 are the entries at indexes 3 and 5 of kBoneNames, the two without
// a bone.
bool MiniCake::isPublicRes(int page) {
    return page == 4 || page == 6;
}

std::string MiniCake::getBoneName(int page) {
    return boneOf(kBoneNames, page);
}

Vec2 MiniCake::getDecPos() {
    return decorationLanding(kDecorationRise);
}
