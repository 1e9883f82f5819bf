/*
 * Parses JSON text and reads typed values out of the resulting tree. A caller parses once, then
 * walks the tree with the named readers, which look a key up through member and pass what they
 * find to the matching converter. Parse faults come back as text in an out parameter, while faults
 * in a value are raised as ContentError carrying the place. There is no shared mutable state.
 */
#include "engine/base/JsonFields.h"

#include "engine/base/ContentError.h"
#include "engine/base/ContentNumbers.h"

#include <limits>

namespace engine {

std::optional<JsonFields::Json> JsonFields::parse(const std::string& text, std::string& error) {
    // Throws instead of returning false, since for the library false only discards the value and
    // parsing goes on. The exception leaves through Json::parse and is caught below, next to the
    // library's own errors.
    const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t, Json&) {
        if (depth > MAX_DEPTH) {
            throw ContentError("nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
        }
        return true;
    };
    try {
        return Json::parse(text, limitDepth);
    } catch (const Json::exception& fault) {
        error = std::string("not valid JSON: ") + fault.what();
    } catch (const ContentError& fault) {
        error = std::string("not valid JSON: ") + fault.what();
    }
    return std::nullopt;
}

// Gives null both for an absent key and for a value that is no object, so the optional readers
// fall back in either case; call requireObject first where a non-object must be a fault. A key
// holding JSON null is found, and the typed converters then refuse it. The pointer aims into the
// object and lasts no longer than it does.
const JsonFields::Json* JsonFields::member(const Json& object, const char* key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

void JsonFields::requireObject(const Json& value, const std::string& where) {
    if (!value.is_object()) {
        ContentError::raise(where, "expected an object");
    }
}

const JsonFields::Json& JsonFields::requireArray(const Json& value, const std::string& where) {
    if (!value.is_array()) {
        ContentError::raise(where, "expected an array");
    }
    return value;
}

void JsonFields::requireSize(const Json& value, std::size_t size, const char* what,
                             const std::string& where) {
    if (!value.is_array() || value.size() != size) {
        ContentError::raise(where, "expected an array of " + std::to_string(size) + " " + what);
    }
}

float JsonFields::toFloat(const Json& value, const std::string& where) {
    if (!value.is_number()) {
        ContentError::raise(where, "expected a number");
    }
    return ContentNumbers::toFloat(value.get<double>(), where);
}

// The library keeps non-negative whole numbers as unsigned and also reports them as integers, so
// the unsigned test has to come first. A number written as 3.0 is a float and is refused.
int JsonFields::toInt(const Json& value, int minimum, int maximum, const std::string& where) {
    if (value.is_number_unsigned()) {
        const auto whole = value.get<uint64_t>();
        // Cast directly, 18446744073709551615 would become -1 and could pass a range that allows
        // negatives. Capped, it stays above any int maximum.
        const auto capped = whole > static_cast<uint64_t>(std::numeric_limits<long long>::max())
                                ? std::numeric_limits<long long>::max()
                                : static_cast<long long>(whole);
        return ContentNumbers::toInt(capped, minimum, maximum, where);
    }
    if (value.is_number_integer()) {
        return ContentNumbers::toInt(static_cast<long long>(value.get<int64_t>()), minimum, maximum, where);
    }
    // Nothing is returned after this call, so it relies on raise throwing.
    ContentError::raise(where, "expected a whole number from " + std::to_string(minimum) + " to " +
                                   std::to_string(maximum));
}

uint8_t JsonFields::toChannel(const Json& value, const std::string& where) {
    // The bounds are those of a byte, so the narrowing loses nothing.
    return static_cast<uint8_t>(toInt(value, 0, 255, where));
}

bool JsonFields::toBool(const Json& value, const std::string& where) {
    if (!value.is_boolean()) {
        ContentError::raise(where, "expected true or false");
    }
    return value.get<bool>();
}

std::string JsonFields::toString(const Json& value, const std::string& where) {
    if (!value.is_string()) {
        ContentError::raise(where, "expected a string");
    }
    return value.get<std::string>();
}

float JsonFields::number(const Json& object, const char* key, float fallback, const std::string& where) {
    const Json* value = member(object, key);
    return value == nullptr ? fallback : toFloat(*value, path(where, key));
}

int JsonFields::integer(const Json& object, const char* key, int fallback, int minimum, int maximum,
                        const std::string& where) {
    const Json* value = member(object, key);
    // The range applies only to a value that is present; the fallback is returned unchecked, so it
    // may lie outside the range as a marker for "absent".
    return value == nullptr ? fallback : toInt(*value, minimum, maximum, path(where, key));
}

bool JsonFields::boolean(const Json& object, const char* key, bool fallback, const std::string& where) {
    const Json* value = member(object, key);
    return value == nullptr ? fallback : toBool(*value, path(where, key));
}

std::string JsonFields::string(const Json& object, const char* key, const std::string& where, bool required) {
    const Json* value = member(object, key);
    // Only absence counts as missing: a key present with "" satisfies `required`.
    if (value == nullptr) {
        if (required) {
            ContentError::raise(path(where, key), "missing");
        }
        return {};
    }
    return toString(*value, path(where, key));
}

const JsonFields::Json& JsonFields::array(const Json& object, const char* key, const std::string& where,
                                          bool required) {
    // Static, because a reference to it is returned and must outlive the call. A found array is
    // returned by reference into the object instead, so the document has to be kept alive while it
    // is used.
    static const Json empty = Json::array();
    const Json* value = member(object, key);
    if (value == nullptr) {
        if (required) {
            ContentError::raise(path(where, key), "missing");
        }
        return empty;
    }
    return requireArray(*value, path(where, key));
}

} // namespace engine
