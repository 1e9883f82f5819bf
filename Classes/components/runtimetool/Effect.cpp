/*
 * Gives effects a default execute that only logs, and registers the base class itself so that its
 * name yields an object.
 */
#include "Classes/components/runtimetool/Effect.h"

#include "Classes/components/runtimetool/CreateDynamic.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

Effect* Effect::createRuntime() {
    return engine::create<Effect>();
}

void Effect::execute(Tool*, bool) {
    engine::Log::debug("Effect", "Effect execute!");
}

CreateDynamic* Effect::Effectgd = new CreateDynamic("Effect", &Effect::createRuntime);
