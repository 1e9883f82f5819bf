#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// The field readers the JSON content readers (layouts, armature exports) share: one parse that
// catches the library's whole error family, and typed reads that check each value before any
// conversion. A read that finds a fault raises ContentError with the value's place, written
// "<where>.<key>", so every reader reports a fault the same way.
class JsonFields {
public:
    using Json = nlohmann::json;

    // Deeper documents are refused: no content file nests this far, and the readers recurse.
    static constexpr int MAX_DEPTH = 64;

    // The document, or nothing with `error` saying why ("not valid JSON: ...", a number beyond a
    // double's range, broken UTF-8, nesting deeper than MAX_DEPTH).
    static std::optional<Json> parse(const std::string& text, std::string& error);

    static const Json* member(const Json& object, const char* key);
    static std::string path(const std::string& where, const std::string& key) { return where + "." + key; }

    static void requireObject(const Json& value, const std::string& where);
    static const Json& requireArray(const Json& value, const std::string& where);
    // A finite number that fits a float.
    static float toFloat(const Json& value, const std::string& where);
    static int toInt(const Json& value, int minimum, int maximum, const std::string& where);
    static uint8_t toChannel(const Json& value, const std::string& where);
    static bool toBool(const Json& value, const std::string& where);
    static std::string toString(const Json& value, const std::string& where);

    template <std::size_t N>
    static std::array<float, N> toFloats(const Json& value, const std::string& where) {
        requireSize(value, N, "numbers", where);
        std::array<float, N> numbers{};
        for (std::size_t i = 0; i < N; ++i) {
            numbers[i] = toFloat(value[i], where);
        }
        return numbers;
    }
    template <std::size_t N>
    static std::array<uint8_t, N> toChannels(const Json& value, const std::string& where) {
        requireSize(value, N, "whole numbers from 0 to 255", where);
        std::array<uint8_t, N> channels{};
        for (std::size_t i = 0; i < N; ++i) {
            channels[i] = toChannel(value[i], where);
        }
        return channels;
    }

    // Members that may be left out: the fallback when absent, a fault when of the wrong kind.
    static float number(const Json& object, const char* key, float fallback, const std::string& where);
    static int integer(const Json& object, const char* key, int fallback, int minimum, int maximum,
                       const std::string& where);
    static bool boolean(const Json& object, const char* key, bool fallback, const std::string& where);
    // Empty when absent, unless `required`.
    static std::string string(const Json& object, const char* key, const std::string& where,
                              bool required = false);
    // An empty array when absent, unless `required`.
    static const Json& array(const Json& object, const char* key, const std::string& where,
                             bool required = false);

private:
    static void requireSize(const Json& value, std::size_t size, const char* what, const std::string& where);
};

} // namespace engine
