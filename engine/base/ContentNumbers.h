#pragma once

#include <string>

namespace engine {

// Numbers read from content files and scripts, checked before any conversion: a value must be
// finite and inside the range its target type and its use allow. Every reader words its faults
// through these, so a fault reads the same whichever file it is in. Faults raise ContentError.
class ContentNumbers {
public:
    // Finite and representable as a float.
    static float toFloat(double value, const std::string& where);
    // Finite and within [minimum, maximum].
    static float toFloatInRange(double value, double minimum, double maximum, const std::string& where);
    // A whole number within [minimum, maximum].
    static int toInt(double value, int minimum, int maximum, const std::string& where);
    // The same for a value already read as a 64-bit whole number.
    static int toInt(long long value, int minimum, int maximum, const std::string& where);

    // "%g" of the value, for messages.
    static std::string format(double value);
};

} // namespace engine
