#pragma once

#include "Classes/components/runtimetool/RuntimeFactory.h"

#include <string>

// A registration made during static initialisation: constructing one hands the name and the
// creator to the runtime factory. Each registered class keeps a pointer to its own in a static
// member named after the class with "gd" appended.
class CreateDynamic {
public:
    CreateDynamic(const std::string& name, RuntimeFactory::EffectCreator creator);
    CreateDynamic(const std::string& name, RuntimeFactory::LogicCreator creator);
};
