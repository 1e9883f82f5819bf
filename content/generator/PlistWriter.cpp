/*
 * Builds the property list text by walking the JSON tree depth first and appending to one output
 * string. The public call checks that the root is an object and adds the XML frame, while a
 * recursive helper writes the values. The first value that cannot be expressed stops the whole
 * walk, and the error names its place.
 */
#include "content/generator/PlistWriter.h"

namespace content {
namespace {

// Quotes need no escaping, since the text lands between tags and not in attributes.
std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool writeValue(const nlohmann::json& value, const std::string& indent, const std::string& where,
                std::string& out, std::string& error) {
    // Integers must be tested first, because is_number() is true for them as well. A 1.0 in the
    // JSON is stored as a float and stays <real>.
    if (value.is_number_integer()) {
        out += indent + "<integer>" + value.dump() + "</integer>\n";
    } else if (value.is_number()) {
        out += indent + "<real>" + value.dump() + "</real>\n";
    } else if (value.is_string()) {
        out += indent + "<string>" + escaped(value.get<std::string>()) + "</string>\n";
    } else if (value.is_boolean()) {
        out += indent + (value.get<bool>() ? "<true/>\n" : "<false/>\n");
    } else if (value.is_array()) {
        out += indent + "<array>\n";
        for (size_t i = 0; i < value.size(); ++i) {
            if (!writeValue(value[i], indent + "  ", where + "[" + std::to_string(i) + "]", out, error)) {
                return false;
            }
        }
        out += indent + "</array>\n";
    } else if (value.is_object()) {
        out += indent + "<dict>\n";
        for (const auto& [key, item] : value.items()) {
            out += indent + "  <key>" + escaped(key) + "</key>\n";
            // The key replaces the place named so far, while array items extend it: a null second
            // item under "frames" is reported as "frames[1]".
            if (!writeValue(item, indent + "  ", key, out, error)) {
                return false;
            }
        }
        out += indent + "</dict>\n";
    } else {
        error = "\"" + where + "\" has no value a property list can hold";
        return false;
    }
    return true;
}

} // namespace

std::string PlistWriter::write(const nlohmann::json& dictionary, std::string& error) {
    error.clear();
    if (!dictionary.is_object()) {
        error = "a property list needs an object";
        return {};
    }
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    if (!writeValue(dictionary, "", "", out, error)) {
        // The partly written text is dropped, so a caller gets a complete list or an empty string.
        return {};
    }
    out += "</plist>\n";
    return out;
}

} // namespace content
