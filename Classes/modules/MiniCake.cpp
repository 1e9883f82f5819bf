#include "Classes/modules/MiniCake.h"

#include "engine/2d/Director.h"
#include "engine/armature/Armature.h"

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

bool MiniCake::isPublicRes(int page) {
    return page == 4 || page == 6;
}

std::string MiniCake::getBoneName(int page) {
    return page >= 1 && page <= kPageSize ? kBoneNames[static_cast<std::size_t>(page - 1)] : "";
}

Vec2 MiniCake::getDecPos() {
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 centre(visible.width / 2, visible.height / 2);
    const Vec2 local = armature_ != nullptr ? armature_->convertToNodeSpace(centre) : centre;
    return local + Vec2(0.0f, kDecorationRise);
}
