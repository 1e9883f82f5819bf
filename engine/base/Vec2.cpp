/*
 * Arithmetic for lengths, angles and rotation, plus a strict text parser. pointFromString peels
 * off the braces, splits at the comma and gives each half to parseNumber, and a failure at any
 * step yields the zero vector.
 */
#include "engine/base/Vec2.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

float Vec2::length() const {
    return std::sqrt(lengthSquared());
}

Vec2 Vec2::getNormalized() const {
    const float len = length();
    // Dividing by a zero length would turn both components into NaN.
    if (len == 0.0f) {
        return *this;
    }
    return {x / len, y / len};
}

float Vec2::getAngle() const {
    return std::atan2(y, x);
}

Vec2 Vec2::rotateByAngle(const Vec2& pivot, float radians) const {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // Turning the offset keeps the pivot fixed: (2, 0) about (1, 0) by a quarter turn has offset
    // (1, 0) and lands near (1, 1).
    const Vec2 d = *this - pivot;
    return pivot + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
}

// The tolerance applies to each axis separately and includes its bound.
bool Vec2::fuzzyEquals(const Vec2& o, float epsilon) const {
    return std::fabs(x - o.x) <= epsilon && std::fabs(y - o.y) <= epsilon;
}

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// The whole text must be one number.
bool parseNumber(std::string_view text, float& out) {
    text = trim(text);
    if (text.empty()) {
        return false;
    }
    // strtof needs a terminating null, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    const float value = std::strtof(copy.c_str(), &end);
    // Refuses trailing text such as "3px", and infinities from overflow.
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

} // namespace

Vec2 pointFromString(std::string_view text) {
    text = trim(text);
    // The size test comes first because front() and back() need a non-empty view.
    if (text.size() < 2 || text.front() != '{' || text.back() != '}') {
        return Vec2::ZERO;
    }
    text = text.substr(1, text.size() - 2);
    const auto comma = text.find(',');
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos ||
        text.find_first_of("{}") != std::string_view::npos) {
        return Vec2::ZERO;
    }
    Vec2 result;
    if (!parseNumber(text.substr(0, comma), result.x) || !parseNumber(text.substr(comma + 1), result.y)) {
        return Vec2::ZERO;
    }
    return result;
}

} // namespace engine
