#pragma once

#include <string>

class Tool;

// The user data of the logic events: built on the raising logic's stack and valid only while the
// event is delivered, so a listener copies what it keeps.
struct LogicData {
    Tool* tool = nullptr;
    std::string name;
};
