/*
 * Fits the cup cake into the shared cake steps: creation and set-up go straight on to BaseCake,
 * and questions about a page's bone or a decoration's landing point are answered from this class's
 * own constants.
 */
#include "Classes/modules/CupCake.h"

using namespace engine;

const std::array<const char*, CupCake::kPageSize> CupCake::kBoneNames = {"cup", "cake",  "cream",
                                                                         "",    "candy", ""};

CupCake* CupCake::createWithFile(const std::string& armatureFile) {
    return engine::createWith<CupCake>(&CupCake::initWithFile, armatureFile);
}

bool CupCake::initWithFile(const std::string& armatureFile) {
    return BaseCake::initWithFile(armatureFile);
}

void CupCake::initPageViewer() {
    buildPageViewer();
}

// Pages count from 1, so 4 and 6 are the entries at indexes 3 and 5 of kBoneNames, the two without
// a bone.
bool CupCake::isPublicRes(int page) {
    return page == 4 || page == 6;
}

std::string CupCake::getBoneName(int page) {
    return boneOf(kBoneNames, page);
}

Vec2 CupCake::getDecPos() {
    return decorationLanding(kDecorationRise);
}
