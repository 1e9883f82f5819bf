#pragma once

#include "engine/base/Singleton.h"

#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

class Effect;
class OperateLogic;

// The name-to-creator registry of the tool logics and effects. Every class registers itself under
// its class name while the library loads (see CreateDynamic). Entries are typed: a logic name
// looked up as an effect, or the reverse, answers like a name nobody registered.
class RuntimeFactory : public engine::Singleton<RuntimeFactory> {
public:
    using EffectCreator = Effect* (*)();
    using LogicCreator = OperateLogic* (*)();

    // The first creator registered under a name stays; later ones are dropped.
    void registRuntime(const std::string& name, EffectCreator creator);
    void registRuntime(const std::string& name, LogicCreator creator);

    // A new object of the class registered under the exact name, or null.
    Effect* getEffectByName(const std::string& name) const;
    OperateLogic* getLogicByName(const std::string& name) const;

    bool isEffectName(const std::string& name) const;
    bool isLogicName(const std::string& name) const;
    // Every registered name, in no particular order.
    std::vector<std::string> getNames() const;

private:
    friend class engine::Singleton<RuntimeFactory>;
    using Creator = std::variant<EffectCreator, LogicCreator>;

    RuntimeFactory() : creators_(10) {}
    void insert(const std::string& name, Creator creator);

    std::unordered_map<std::string, Creator> creators_;
};
