/*
 * Moves the banner away while the running scene contains a node of a registered class. A repeating
 * task scans the scene tree, comparing each node's runtime type name with withOutBanner_, and
 * sends the resulting layout to AdsManager. found_ carries the answer from the recursive walk back
 * to _schedule.
 */
#include "Classes/platform/android/BannerVisibiltyService.h"

#include "Classes/platform/android/AdsManager.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Scheduler.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cstdio>
#include <typeinfo>

using namespace engine;

namespace {

constexpr const char* kTag = "BannerVisibiltyService";

void printList(const std::vector<std::string>& names, const char* format) {
    for (const std::string& name : names) {
        char entry[512];
        // Entries longer than 511 characters are cut to fit the buffer.
        std::snprintf(entry, sizeof entry, format, name.c_str());
        Log::print(LogPriority::Debug, kTag, "%s : %s", "_print", entry);
    }
}

} // namespace

BannerVisibiltyService::~BannerVisibiltyService() {
    stop();
}

// For example, "SpaLayer" has 8 letters and becomes "8SpaLayer", the form that _checkNode
// compares.
std::string BannerVisibiltyService::runtimeTypeName(std::string_view className) {
    // The platform ABI names a global class by its length and its name.
    return std::to_string(className.size()) + std::string(className);
}

// Names are kept as given, so they must already have the runtimeTypeName form; a bare class name
// would not match.
void BannerVisibiltyService::registerNodeClassWithOutBanner(const std::vector<std::string>& classNames) {
    withOutBanner_.insert(withOutBanner_.end(), classNames.begin(), classNames.end());
}

void BannerVisibiltyService::start() {
    // The task holds this, and stop removes it by the same target, which is why the destructor
    // calls stop.
    Director::getInstance()->getScheduler()->schedule([this](float delta) { _schedule(delta); }, this,
                                                      kScanInterval, Scheduler::REPEAT_FOREVER, 0.0f, false,
                                                      kScheduleKey);
    printList(withBanner_, "nodeWithBanner:%s");
    printList(withOutBanner_, "nodeWithOutBanner:%s");
}

void BannerVisibiltyService::stop() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

void BannerVisibiltyService::_schedule(float) {
    Node* running = Director::getInstance()->getRunningScene();
    if (!running) {
        return;
    }
    // Must be reset before each scan: _checkNode returns at once when it is true, so the banner
    // would otherwise stay away for good.
    found_ = false;
    _checkNode(running);
    AdsManager::getInstance()->setLayoutBanner(found_ ? kBannerLayoutAway : kBannerLayoutNormal);
}

void BannerVisibiltyService::_checkNode(Node* node) {
    if (found_ || !node) {
        return;
    }
    const std::string name = typeid(*node).name();
    // Exact types only: a plain Node, Button or Layout is skipped with its whole subtree, while a
    // subclass of one is still searched.
    if (name == typeid(Node).name() || name == typeid(Button).name() || name == typeid(Layout).name()) {
        return;
    }
    if (std::find(withOutBanner_.begin(), withOutBanner_.end(), name) != withOutBanner_.end()) {
        found_ = true;
        return;
    }
    // A copy: nothing here changes the tree, but the walk must not depend on that.
    const std::vector<Node*> children = node->getChildren();
    // Depth first; after a match the remaining siblings return immediately through the found_
    // check.
    for (Node* child : children) {
        _checkNode(child);
    }
}
