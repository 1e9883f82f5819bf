#pragma once

#include "engine/base/Singleton.h"

// The game's name for the one singleton pattern (engine/base/Singleton.h).
template <class T> using SingleTon = engine::Singleton<T>;
