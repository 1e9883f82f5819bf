/*
 * Turns the construction of an object into the registration of an effect or logic creator with the
 * shared RuntimeFactory.
 */
#include "Classes/components/runtimetool/CreateDynamic.h"

CreateDynamic::CreateDynamic(const std::string& name, RuntimeFactory::EffectCreator creator) {
    RuntimeFactory::getInstance()->registRuntime(name, creator);
}

CreateDynamic::CreateDynamic(const std::string& name, RuntimeFactory::LogicCreator creator) {
    RuntimeFactory::getInstance()->registRuntime(name, creator);
}
