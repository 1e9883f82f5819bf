#include "engine/base/ContentNumbers.h"

#include "engine/base/ContentError.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace engine {

std::string ContentNumbers::format(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

float ContentNumbers::toFloat(double value, const std::string& where) {
    constexpr double largest = std::numeric_limits<float>::max();
    if (!std::isfinite(value) || std::fabs(value) > largest) {
        ContentError::raise(where, "expected a finite number, not " + format(value));
    }
    return static_cast<float>(value);
}

float ContentNumbers::toFloatInRange(double value, double minimum, double maximum, const std::string& where) {
    if (!std::isfinite(value) || value < minimum || value > maximum) {
        ContentError::raise(where, "expected a number from " + format(minimum) + " to " + format(maximum) +
                                       ", not " + format(value));
    }
    return toFloat(value, where);
}

int ContentNumbers::toInt(double value, int minimum, int maximum, const std::string& where) {
    if (!std::isfinite(value) || value != std::floor(value) || value < minimum || value > maximum) {
        ContentError::raise(where, "expected a whole number from " + std::to_string(minimum) + " to " +
                                       std::to_string(maximum) + ", not " + format(value));
    }
    return static_cast<int>(value);
}

int ContentNumbers::toInt(long long value, int minimum, int maximum, const std::string& where) {
    if (value < minimum || value > maximum) {
        ContentError::raise(where, "expected a whole number from " + std::to_string(minimum) + " to " +
                                       std::to_string(maximum) + ", not " + std::to_string(value));
    }
    return static_cast<int>(value);
}

} // namespace engine
