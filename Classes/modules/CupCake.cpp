#include "Classes/modules/CupCake.h"

#include "engine/2d/Director.h"
#include "engine/armature/Armature.h"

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

bool CupCake::isPublicRes(int page) {
    return page == 4 || page == 6;
}

std::string CupCake::getBoneName(int page) {
    return page >= 1 && page <= kPageSize ? kBoneNames[static_cast<std::size_t>(page - 1)] : "";
}

Vec2 CupCake::getDecPos() {
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 centre(visible.width / 2, visible.height / 2);
    const Vec2 local = armature_ != nullptr ? armature_->convertToNodeSpace(centre) : centre;
    return local + Vec2(0.0f, kDecorationRise);
}
