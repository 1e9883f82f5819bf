/*
 * Turns the XML property list of a particle file into a checked ParticleDefinition. readDictionary
 * parses the text into a map of keys to values; read then finds each key in the setters table,
 * whose functions check the value through Entry and store it in the definition. Defaults that
 * depend on other keys are filled in only after all keys are applied. Faults found on the way are
 * thrown through fail, and read turns them into an error text, while readFile adds the disk access
 * and the logging.
 */
#include "engine/particle/ParticleFileReader.h"

#include "engine/base/ContentError.h"
#include "engine/base/ContentNumbers.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

constexpr const char* kTag = "Particle";
// More than any phone screen shows; a typo like 1e9 should not allocate gigabytes.
constexpr int kMaxCapacity = ParticleDefinition::MAX_CAPACITY;

// Being noreturn, it can end a function that must return a value, as in blendFactor. Messages name
// the key or element but not the file; readFile puts the path in front when it logs.
[[noreturn]] void fail(const std::string& message) {
    throw ContentError(message);
}

// One value of the property list.
struct Value {
    // kind says which one of the fields below is meaningful; the others keep their defaults, so
    // check it before reading them.
    enum class Kind { Number, String, Bool, Array };
    Kind kind = Kind::Number;
    double number = 0.0;
    bool boolean = false;
    std::string text;
    std::vector<Value> items;
};

// Text of nothing but blanks gives an empty string. Otherwise both ends are inclusive positions,
// hence the + 1: " ab " has first 1 and last 2, so two characters are kept.
std::string trimmed(const char* text) {
    std::string s(text);
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// Parses the whole trimmed text or fails. An <integer> goes through a long long, so "1.5" is
// refused there: parsing stops at the point and ptr falls short of the end. from_chars ignores the
// locale, so the decimal separator is a point on every device.
double parseNumber(const pugi::xml_node& node, bool integer, const std::string& where) {
    const std::string text = trimmed(node.child_value());
    double number = 0.0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (integer) {
        long long whole = 0;
        const auto [ptr, ec] = std::from_chars(begin, end, whole);
        if (text.empty() || ec != std::errc() || ptr != end) {
            fail(where + ": <integer> holds \"" + text + "\", not a whole number");
        }
        number = static_cast<double>(whole);
    } else {
        const auto [ptr, ec] = std::from_chars(begin, end, number);
        // from_chars accepts "inf" and "nan", so finiteness needs its own test; later range checks
        // could not be relied on to stop a NaN, which compares false with everything.
        if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(number)) {
            fail(where + ": <real> holds \"" + text + "\", not a number");
        }
    }
    return number;
}

// Converts one element by its name, calling itself for array items. `where` grows with each level,
// so a bad second item of gravity is reported as key 'gravity'[1]. Nested arrays are accepted here
// and refused later by Entry::array, which wants numbers only.
Value parseValue(const pugi::xml_node& node, const std::string& where) {
    const std::string name = node.name();
    Value value;
    if (name == "integer" || name == "real") {
        value.kind = Value::Kind::Number;
        value.number = parseNumber(node, name == "integer", where);
    } else if (name == "string") {
        value.kind = Value::Kind::String;
        // Kept exactly as written, unlike numbers and keys, so surrounding blanks count when it is
        // compared with a known name.
        value.text = node.child_value();
    } else if (name == "true" || name == "false") {
        value.kind = Value::Kind::Bool;
        value.boolean = name == "true";
    } else if (name == "array") {
        value.kind = Value::Kind::Array;
        int index = 0;
        for (const pugi::xml_node& item : node.children()) {
            // Nodes that are not elements are skipped without advancing the index, so the index in
            // a message counts real items.
            if (item.type() == pugi::node_element) {
                value.items.push_back(parseValue(item, where + "[" + std::to_string(index++) + "]"));
            }
        }
    } else {
        fail(where + ": unexpected <" + name + ">");
    }
    return value;
}

// Reads the one <dict> under <plist> as a flat run of key and value elements. The returned map
// owns copies of everything, so the XML document may go away on return.
std::map<std::string, Value> readDictionary(const std::string& text) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        fail(std::string("not valid XML: ") + parsed.description() + " at byte " +
             std::to_string(parsed.offset));
    }
    const pugi::xml_node plist = document.document_element();
    if (std::string(plist.name()) != "plist") {
        fail("the root element is <" + std::string(plist.name()) + ">, not <plist>");
    }
    pugi::xml_node dict;
    for (const pugi::xml_node& child : plist.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        // A dict that is already set means this is a second element, so one test refuses both a
        // repeated <dict> and any other element. A <plist> without elements is caught after the
        // loop.
        if (dict || std::string(child.name()) != "dict") {
            fail("<plist> must hold exactly one <dict>");
        }
        dict = child;
    }
    if (!dict) {
        fail("<plist> must hold exactly one <dict>");
    }

    std::map<std::string, Value> entries;
    std::string pendingKey;
    bool haveKey = false;
    // haveKey makes this a two-state walk: a <key> is remembered, then the next element becomes
    // its value. Two keys in a row therefore fail in parseValue as an unexpected <key>.
    for (const pugi::xml_node& child : dict.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (!haveKey) {
            if (std::string(child.name()) != "key") {
                fail("expected <key> in the dictionary, found <" + std::string(child.name()) + ">");
            }
            pendingKey = trimmed(child.child_value());
            if (pendingKey.empty()) {
                fail("an empty <key>");
            }
            // Must be tested before storing, because emplace would silently keep the first value
            // and ignore the second.
            if (entries.contains(pendingKey)) {
                fail("key '" + pendingKey + "' given twice");
            }
            haveKey = true;
            continue;
        }
        entries.emplace(pendingKey, parseValue(child, "key '" + pendingKey + "'"));
        haveKey = false;
    }
    // The dictionary ended between a key and its value.
    if (haveKey) {
        fail("key '" + pendingKey + "' has no value");
    }
    return entries;
}

// Typed access to one entry, with its key named in every fault.
class Entry {
public:
    Entry(const std::string& key, const Value& value) : key_(key), value_(value) {}

    double number() const {
        if (value_.kind != Value::Kind::Number) {
            fail(where() + "expected <real> or <integer>");
        }
        return value_.number;
    }
    // The limit is tested on the double, before any() narrows it to float.
    float atLeast(double minimum) const {
        const double n = number();
        if (n < minimum) {
            fail(where() + "must be at least " + ContentNumbers::format(minimum));
        }
        return any();
    }
    float inRange(double minimum, double maximum) const {
        return ContentNumbers::toFloatInRange(number(), minimum, maximum, place());
    }
    float any() const { return ContentNumbers::toFloat(number(), place()); }
    // -1, or a value of at least 0.
    float minusOneOrPositive() const {
        // -1 is the marker that kForever and kSameAsStart stand for, so it alone is let through
        // below zero; -0.5 is refused.
        const double n = number();
        if (n != -1.0 && n < 0.0) {
            fail(where() + "must be -1 or at least 0");
        }
        return any();
    }
    int wholeInRange(int minimum, int maximum) const {
        return ContentNumbers::toInt(number(), minimum, maximum, place());
    }
    const std::string& string() const {
        if (value_.kind != Value::Kind::String) {
            fail(where() + "expected <string>");
        }
        return value_.text;
    }
    Vec2 pair() const {
        // array() has already established that there are exactly two items and that both are
        // numbers, so the indexing and the direct reads of `number` hold.
        const std::vector<Value>& items = array(2, 2, "two numbers");
        return {ContentNumbers::toFloat(items[0].number, place()),
                ContentNumbers::toFloat(items[1].number, place())};
    }
    // [r, g, b] or [r, g, b, a] with channels 0..255; a missing alpha is `defaultAlpha`.
    Color4F color(float defaultAlpha) const {
        const std::vector<Value>& items = array(3, 4, "3 or 4 channels from 0 to 255");
        // The last slot starts as the default alpha and is overwritten only if a fourth channel is
        // given: [255, 0, 51] becomes 1, 0, 0.2 and defaultAlpha.
        float channels[4] = {0.0f, 0.0f, 0.0f, defaultAlpha};
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].number < 0.0 || items[i].number > 255.0) {
                fail(where() + "channels must lie from 0 to 255");
            }
            channels[i] = static_cast<float>(items[i].number / 255.0);
        }
        return {channels[0], channels[1], channels[2], channels[3]};
    }

private:
    std::string place() const { return "key '" + key_ + "'"; }
    std::string where() const { return place() + ": "; }
    // Checks the kind, the item count (both bounds inclusive) and that each item is a number.
    // Without the last check a string item would be read as 0, the default of its unused number
    // field.
    const std::vector<Value>& array(size_t least, size_t most, const char* what) const {
        if (value_.kind != Value::Kind::Array || value_.items.size() < least || value_.items.size() > most) {
            fail(where() + "expected an <array> of " + what);
        }
        for (const Value& item : value_.items) {
            if (item.kind != Value::Kind::Number) {
                fail(where() + "expected an <array> of " + what);
            }
        }
        return value_.items;
    }

    // Both members are references, so an Entry must not outlive the map element it describes.
    // read() builds one as a temporary for a single setter call.
    const std::string& key_;
    const Value& value_;
};

// Maps a factor's name to its value. Names must match exactly, including case.
unsigned int blendFactor(const Entry& entry) {
    static const std::pair<const char*, unsigned int> names[] = {
        {"ZERO", BlendFactor::ZERO},           {"ONE", BlendFactor::ONE},
        {"SRC_COLOR", BlendFactor::SRC_COLOR}, {"ONE_MINUS_SRC_COLOR", BlendFactor::ONE_MINUS_SRC_COLOR},
        {"SRC_ALPHA", BlendFactor::SRC_ALPHA}, {"ONE_MINUS_SRC_ALPHA", BlendFactor::ONE_MINUS_SRC_ALPHA},
        {"DST_ALPHA", BlendFactor::DST_ALPHA}, {"ONE_MINUS_DST_ALPHA", BlendFactor::ONE_MINUS_DST_ALPHA},
        {"DST_COLOR", BlendFactor::DST_COLOR}, {"ONE_MINUS_DST_COLOR", BlendFactor::ONE_MINUS_DST_COLOR},
    };
    const std::string& name = entry.string();
    for (const auto& [known, factor] : names) {
        if (name == known) {
            return factor;
        }
    }
    fail("unknown blend factor \"" + name + "\"");
}

using Setter = std::function<void(const Entry&, ParticleDefinition&)>;

// One row per accepted key, built on the first call and shared afterwards. A new key needs a row
// here, and also a step in read() if its default depends on another key. Variances given as a
// single number must be at least 0. Colours pass 1 as the missing alpha and their variances pass
// 0, so leaving alpha out means opaque and unvarying.
const std::map<std::string, Setter>& setters() {
    using D = ParticleDefinition;
    static const std::map<std::string, Setter> table = {
        {"capacity", [](const Entry& e, D& d) { d.capacity = e.wholeInRange(1, kMaxCapacity); }},
        {"duration", [](const Entry& e, D& d) { d.duration = e.minusOneOrPositive(); }},
        {"emissionRate", [](const Entry& e, D& d) { d.emissionRate = e.inRange(0.0, D::MAX_EMISSION_RATE); }},
        {"life", [](const Entry& e, D& d) { d.life.value = e.inRange(D::MIN_LIFE, D::MAX_LIFE); }},
        {"lifeVariance", [](const Entry& e, D& d) { d.life.variance = e.inRange(0.0, D::MAX_LIFE); }},
        {"startSize", [](const Entry& e, D& d) { d.startSize.value = e.atLeast(0.0); }},
        {"startSizeVariance", [](const Entry& e, D& d) { d.startSize.variance = e.atLeast(0.0); }},
        {"endSize", [](const Entry& e, D& d) { d.endSize.value = e.minusOneOrPositive(); }},
        {"endSizeVariance", [](const Entry& e, D& d) { d.endSize.variance = e.atLeast(0.0); }},
        {"startColor", [](const Entry& e, D& d) { d.startColor = e.color(1.0f); }},
        {"startColorVariance", [](const Entry& e, D& d) { d.startColorVariance = e.color(0.0f); }},
        {"endColor", [](const Entry& e, D& d) { d.endColor = e.color(1.0f); }},
        {"endColorVariance", [](const Entry& e, D& d) { d.endColorVariance = e.color(0.0f); }},
        {"startSpin", [](const Entry& e, D& d) { d.startSpin.value = e.any(); }},
        {"startSpinVariance", [](const Entry& e, D& d) { d.startSpin.variance = e.atLeast(0.0); }},
        {"endSpin", [](const Entry& e, D& d) { d.endSpin.value = e.any(); }},
        {"endSpinVariance", [](const Entry& e, D& d) { d.endSpin.variance = e.atLeast(0.0); }},
        {"angle", [](const Entry& e, D& d) { d.angle.value = e.any(); }},
        {"angleVariance", [](const Entry& e, D& d) { d.angle.variance = e.atLeast(0.0); }},
        {"positionVariance", [](const Entry& e, D& d) { d.positionVariance = e.pair(); }},
        {"positionType",
         [](const Entry& e, D& d) {
             // Refers to text held in the entry's map, so no copy is needed.
             const std::string& type = e.string();
             if (type == "free") {
                 d.positionType = D::PositionType::Free;
             } else if (type == "grouped") {
                 d.positionType = D::PositionType::Grouped;
             } else {
                 fail("key 'positionType': expected \"free\" or \"grouped\", not \"" + type + "\"");
             }
         }},
        {"mode",
         [](const Entry& e, D& d) {
             const std::string& mode = e.string();
             if (mode == "gravity") {
                 d.mode = D::Mode::Gravity;
             } else if (mode == "radius") {
                 d.mode = D::Mode::Radius;
             } else {
                 fail("key 'mode': expected \"gravity\" or \"radius\", not \"" + mode + "\"");
             }
         }},
        {"gravity", [](const Entry& e, D& d) { d.gravity = e.pair(); }},
        {"speed", [](const Entry& e, D& d) { d.speed.value = e.any(); }},
        {"speedVariance", [](const Entry& e, D& d) { d.speed.variance = e.atLeast(0.0); }},
        {"radialAcceleration", [](const Entry& e, D& d) { d.radialAcceleration.value = e.any(); }},
        {"radialAccelerationVariance",
         [](const Entry& e, D& d) { d.radialAcceleration.variance = e.atLeast(0.0); }},
        {"tangentialAcceleration", [](const Entry& e, D& d) { d.tangentialAcceleration.value = e.any(); }},
        {"tangentialAccelerationVariance",
         [](const Entry& e, D& d) { d.tangentialAcceleration.variance = e.atLeast(0.0); }},
        {"startRadius", [](const Entry& e, D& d) { d.startRadius.value = e.atLeast(0.0); }},
        {"startRadiusVariance", [](const Entry& e, D& d) { d.startRadius.variance = e.atLeast(0.0); }},
        {"endRadius", [](const Entry& e, D& d) { d.endRadius.value = e.minusOneOrPositive(); }},
        {"endRadiusVariance", [](const Entry& e, D& d) { d.endRadius.variance = e.atLeast(0.0); }},
        {"rotatePerSecond", [](const Entry& e, D& d) { d.rotatePerSecond.value = e.any(); }},
        {"rotatePerSecondVariance",
         [](const Entry& e, D& d) { d.rotatePerSecond.variance = e.atLeast(0.0); }},
        {"texture", [](const Entry& e, D& d) { d.texture = e.string(); }},
        {"blendSource", [](const Entry& e, D& d) { d.blendFunc.src = blendFactor(e); }},
        {"blendDestination", [](const Entry& e, D& d) { d.blendFunc.dst = blendFactor(e); }},
    };
    return table;
}

} // namespace

// Never half succeeds: the result holds either a complete definition or an error text beside a
// default one.
ParticleFileReader::Result ParticleFileReader::read(const std::string& text) {
    Result result;
    try {
        // Tested ahead of the XML parser so that a blank file gets a plain message.
        if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
            fail("the file is empty");
        }
        const std::map<std::string, Value> entries = readDictionary(text);
        ParticleDefinition& definition = result.definition;
        // The map yields keys in sorted order, not file order, so a setter must not rely on
        // another having run. With several faults, the first bad key in that order is the one
        // reported.
        for (const auto& [key, value] : entries) {
            const auto setter = setters().find(key);
            // An unknown key is an error, so a misspelt setting is reported instead of quietly
            // leaving its default in place.
            if (setter == setters().end()) {
                fail("unknown key '" + key + "'");
            }
            setter->second(Entry(key, value), definition);
        }
        // These two have no usable default: both start at 0 in the definition.
        for (const char* required : {"capacity", "life"}) {
            if (!entries.contains(required)) {
                fail(std::string("key '") + required + "' is required");
            }
        }
        // The emission rate below divides by this value.
        if (definition.life.value <= 0.0f) {
            fail("key 'life': must be above 0");
        }
        // By default, particles are born as fast as they die with the emitter full: capacity 100
        // and life 2 give 50 per second. Very short lives hit the cap: 100000 with life 0.5 would
        // need 200000 and gets 100000.
        if (!entries.contains("emissionRate")) {
            definition.emissionRate =
                std::min(static_cast<float>(definition.capacity) / definition.life.value,
                         ParticleDefinition::MAX_EMISSION_RATE);
        }
        // Copied here, after the loop, because startColor may itself come from the file. Only the
        // colour is taken over; endColorVariance keeps its own value or default.
        if (!entries.contains("endColor")) {
            definition.endColor = definition.startColor;
        }
        // Same rule for the spin: a file giving only startSpin keeps that central angle to the
        // end. Sizes and radii need no such step, as their end values default to kSameAsStart.
        if (!entries.contains("endSpin")) {
            definition.endSpin.value = definition.startSpin.value;
        }
    } catch (const ContentError& error) {
        // Discards whatever the setters had stored before the fault. Exceptions of types not
        // derived from ContentError pass through to the caller.
        result = Result{};
        result.error = error.what();
    }
    return result;
}

// Gives the definition, or nullopt after logging why: not found, not readable, or the fault
// reported by read().
std::optional<ParticleDefinition> ParticleFileReader::readFile(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    if (path.empty() || !files->isFileExist(path)) {
        Log::print(LogPriority::Error, kTag, "%s: particle file not found", path.c_str());
        return std::nullopt;
    }
    // Read here rather than through FileUtils so that a failure gives exactly one line.
    std::ifstream stream(files->fullPathForFilename(path), std::ios::binary);
    // The file can exist and still refuse to open, so this case has its own message.
    if (!stream.is_open()) {
        Log::print(LogPriority::Error, kTag, "%s: particle file cannot be read", path.c_str());
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file leaves the buffer empty, which read() then reports as such.
    text << stream.rdbuf();
    const Result result = read(text.str());
    if (!result.ok()) {
        // The message goes in as an argument, not as the format, because it may quote file content
        // containing percent signs.
        Log::print(LogPriority::Error, kTag, "%s: %s", path.c_str(), result.error.c_str());
        return std::nullopt;
    }
    return result.definition;
}

} // namespace engine
