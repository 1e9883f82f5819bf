/*
 * Remembers the chosen cup and milk, and redraws the milk bone whenever either changes, since its
 * picture depends on both.
 */
#include "Classes/modules/MilkshakeCake.h"

#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "engine/armature/Armature.h"

#include <cstdio>

using namespace engine;

void MilkshakeCake::pageItemClick(Node* item, int page0, int item0) {
    BaseCake::pageItemClick(item, page0, item0);
    const int number = board_.pictureNumber(page0, item0);
    if (page0 == 1) {
        milkIndex_ = number;
    } else if (page0 == 0) {
        cupIndex_ = number;
    } else {
        return;
    }
    char picture[512];
    // Cup 3 with milk 2 gives "content/cake/milk-shake/2/3/2.png". Pages count from 0 in this
    // method but from 1 in getBoneName, so 2 means the milk.
    std::snprintf(picture, sizeof picture, "%s/2/%d/%d.png", kCakePath, cupIndex_, milkIndex_);
    if (armature_ != nullptr) {
        NodeHelper::getInstance()->changeBoneSkin(armature_, getBoneName(2), picture);
    }
}
