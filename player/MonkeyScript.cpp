/*
 * Builds the text of a player script from a seed: a heading comment, then one random input line
 * and one wait for each event, and a closing screenshot. All numbers come from one generator local
 * to the call, so nothing is carried over from one call to the next.
 */
#include "player/MonkeyScript.h"

#include <cstdio>
#include <random>

namespace {

// Points slightly outside the 640 x 960 design box too: the game's margins get touches.
constexpr double kLeft = -40.0;
constexpr double kRight = 680.0;
constexpr double kBottom = -40.0;
constexpr double kTop = 1000.0;

} // namespace

std::string MonkeyScript::generate(uint32_t seed, int events) {
    // Its own generator: the game's lrand48 sequence stays the game's.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> x(kLeft, kRight);
    std::uniform_real_distribution<double> y(kBottom, kTop);
    std::uniform_real_distribution<double> pause(0.05, 0.4);
    // The lower end stays above zero because PlayerScript refuses a drag of zero seconds.
    std::uniform_real_distribution<double> stroke(0.1, 0.4);
    std::uniform_int_distribution<int> pick(0, 99);

    std::string script =
        "# monkey run, seed " + std::to_string(seed) + ", " + std::to_string(events) + " events\n";
    char line[128];
    for (int i = 0; i < events; ++i) {
        // Of the 100 equally likely values, 0 to 59 make a tap, 60 to 91 a drag and 92 to 99 the
        // back key: 60, 32 and 8 percent.
        const int kind = pick(random);
        if (kind < 60) {
            std::snprintf(line, sizeof line, "tap %.1f %.1f\n", x(random), y(random));
        } else if (kind < 92) {
            const double x1 = x(random);
            const double y1 = y(random);
            std::snprintf(line, sizeof line, "drag %.1f %.1f %.1f %.1f %.2f\n", x1, y1, x(random), y(random),
                          stroke(random));
        } else {
            std::snprintf(line, sizeof line, "key back\n");
        }
        script += line;
        std::snprintf(line, sizeof line, "wait %.2f\n", pause(random));
        script += line;
    }
    script += "shot monkey-end\n";
    return script;
}
