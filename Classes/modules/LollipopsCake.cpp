#include "Classes/modules/LollipopsCake.h"

#include "engine/2d/Director.h"
#include "engine/armature/Armature.h"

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

bool LollipopsCake::isPublicRes(int page) {
    return page == 4;
}

std::string LollipopsCake::getBoneName(int page) {
    return page >= 1 && page <= kPageSize ? kBoneNames[static_cast<std::size_t>(page - 1)] : "";
}

Vec2 LollipopsCake::getDecPos() {
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 centre(visible.width / 2, visible.height / 2);
    const Vec2 local = armature_ != nullptr ? armature_->convertToNodeSpace(centre) : centre;
    return local + Vec2(0.0f, kDecorationRise);
}
