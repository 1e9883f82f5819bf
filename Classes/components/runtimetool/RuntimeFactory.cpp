/*
 * Maps names to creator functions and calls one for each object requested. Both kinds share one
 * map, and the variant's current type tells effects from logics, so a lookup of the wrong kind
 * returns null just as an unknown name does. Registration has to come before lookup.
 */
#include "Classes/components/runtimetool/RuntimeFactory.h"

#include "Classes/components/runtimetool/Effect.h"
#include "Classes/components/runtimetool/OperateLogic.h"

void RuntimeFactory::registRuntime(const std::string& name, EffectCreator creator) {
    insert(name, creator);
}

void RuntimeFactory::registRuntime(const std::string& name, LogicCreator creator) {
    insert(name, creator);
}

void RuntimeFactory::insert(const std::string& name, Creator creator) {
    // emplace leaves an existing entry untouched, and this holds across kinds: a logic registered
    // under a name already taken by an effect is dropped.
    creators_.emplace(name, creator);
}

Effect* RuntimeFactory::getEffectByName(const std::string& name) const {
    const auto found = creators_.find(name);
    if (found == creators_.end()) {
        return nullptr;
    }
    // get_if gives null for the other kind, where std::get would throw.
    const auto* creator = std::get_if<EffectCreator>(&found->second);
    return creator != nullptr ? (*creator)() : nullptr;
}

OperateLogic* RuntimeFactory::getLogicByName(const std::string& name) const {
    const auto found = creators_.find(name);
    if (found == creators_.end()) {
        return nullptr;
    }
    const auto* creator = std::get_if<LogicCreator>(&found->second);
    return creator != nullptr ? (*creator)() : nullptr;
}

bool RuntimeFactory::isEffectName(const std::string& name) const {
    const auto found = creators_.find(name);
    return found != creators_.end() && std::holds_alternative<EffectCreator>(found->second);
}

bool RuntimeFactory::isLogicName(const std::string& name) const {
    const auto found = creators_.find(name);
    return found != creators_.end() && std::holds_alternative<LogicCreator>(found->second);
}

std::vector<std::string> RuntimeFactory::getNames() const {
    std::vector<std::string> names;
    names.reserve(creators_.size());
    for (const auto& entry : creators_) {
        names.push_back(entry.first);
    }
    return names;
}
