#pragma once

// Every ease is an alias in Ease.h.
#include "engine/2d/actions/Ease.h"
