#pragma once

#include "engine/base/Singleton.h"

#include <string>

// What the game reports analytics through; the game sets only the user property "level" to the
// screen name of the scene on stage (AnalyticsScreenNames).
class Analytics : public engine::Singleton<Analytics> {
    friend class engine::Singleton<Analytics>;

public:
    void setUserProperty(const std::string& key, const std::string& value);

private:
    Analytics() = default;
};
