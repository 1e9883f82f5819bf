/*
 * Fits the lollipops into the shared cake steps: creation and set-up go straight on to BaseCake,
 * and page and landing questions are answered from this class's own constants.
 */
#include "Classes/modules/LollipopsCake.h"

using namespace engine;

const std::array<const char*, LollipopsCake::kPageSize> LollipopsCake::kBoneNames = {
    "cup", "cake", "syrup", "", "candy", "decoration"};

LollipopsCake* LollipopsCake::createWithFile(const std::string& armatureFile) {
    return engine::createWith<LollipopsCake>(&LollipopsCake::initWithFile, armatureFile);
}

bool LollipopsCake::initWithFile(const std::string& armatureFile) {
    return BaseCake::initWithFile(armatureFile);
}

void LollipopsCake::initPageViewer() {
    buildPageViewer();
}

// Counted from 1, page 4 is the empty entry of kBoneNames at index 3. Page 6 has a bone of its
// own, "decoration", and so is not public.
bool LollipopsCake::isPublicRes(int page) {
    return page == 4;
}

std::string LollipopsCake::getBoneName(int page) {
    return boneOf(kBoneNames, page);
}

Vec2 LollipopsCake::getDecPos() {
    return decorationLanding(kDecorationRise);
}
