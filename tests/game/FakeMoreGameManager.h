/*
 * Swaps itself into the more-games manager's instance slot for as long as it lives, so game code
 * that asks for the instance talks to plain public fields instead of Java. A test fills the path
 * fields before the game reads them and afterwards looks at the recorded shows and the refresh
 * count. The slot is put back on destruction, so nested fakes have to end in reverse order.
 */
#pragma once

#include "Classes/platform/android/TVKMoreGameManager.h"

#include <map>
#include <string>
#include <vector>

namespace gui_test {

// Answers for the Java more-games panel and records what the game asks of it. Installed in the
// manager's instance slot while it lives.
class FakeMoreGameManager : public TVKMoreGameManager {
public:
    struct ShowCall {
        MoreGameAnimationType type;
        bool withMap;
    };

    FakeMoreGameManager() : previous_(TVKMoreGameManager::getInstance()) { replaceInstance(this); }
    ~FakeMoreGameManager() override { replaceInstance(previous_); }

    void show(MoreGameAnimationType type, const std::map<std::string, std::string>* values) override {
        // Only the presence of the map is kept, so nothing here depends on its lifetime or
        // contents.
        shows.push_back({type, values != nullptr});
    }
    void refresh() override { ++refreshes; }
    std::vector<std::string> getIconsPath() override { return icons; }
    std::string getButtonImagePath() override { return button; }
    std::string getSmallButtonImagePath() override { return smallButton; }
    std::string getFirstAppIconPath() override { return firstIcon; }
    std::string getDefaultAppIconPath() override { return defaultIcon; }

    std::vector<ShowCall> shows;
    int refreshes = 0;
    std::vector<std::string> icons;
    std::string button;
    std::string smallButton;
    std::string firstIcon;
    std::string defaultIcon;

private:
    TVKMoreGameManager* previous_;
};

} // namespace gui_test
