/*
 * Holds the property key and its values as compile-time strings, so that a scene and the full list
 * share one spelling.
 */
#pragma once

#include <array>

// The screen names each scene reports as the analytics user property "level" once on screen.
class AnalyticsScreenNames {
public:
    static constexpr const char* kLevelKey = "level";

    static constexpr const char* kCover = "dorel2.0_cover";
    static constexpr const char* kMap = "dorel2.0_map";
    static constexpr const char* kCoreMakeUp = "dorel2.0_core_makeup";
    static constexpr const char* kCakeDecoration = "dorel2.0_minigame_cakedecoration";
    static constexpr const char* kTableDecoration = "dorel2.0_minigame_tabledecoration";
    static constexpr const char* kCorePhoto = "dorel2.0_core_photo";
    static constexpr const char* kCoreDressUp = "dorel2.0_core_dressup";
    static constexpr const char* kReception = "dorel2.0_noncore_reception_characterchoosing";
    static constexpr const char* kCoreBath = "dorel2.0_core_bath";
    static constexpr const char* kCoreSpa = "dorel2.0_core_spa";

    // Holds the values only, not kLevelKey. The size is written by hand: an eleventh name without
    // raising it fails to compile, while a size above the number of names leaves null pointers at
    // the end.
    static constexpr std::array<const char*, 10> kAll = {
        kCover,     kMap,         kCoreMakeUp, kCakeDecoration, kTableDecoration,
        kCorePhoto, kCoreDressUp, kReception,  kCoreBath,       kCoreSpa,
    };
};
