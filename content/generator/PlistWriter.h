#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace content {

// Turns a JSON object into an XML property list with the object as its one dictionary: whole
// numbers become <integer>, other numbers <real>, strings <string>, booleans <true/>/<false/>,
// lists <array> and objects <dict>.
class PlistWriter {
public:
    // Empty `error` on success; null values are faults.
    static std::string write(const nlohmann::json& dictionary, std::string& error);
};

} // namespace content
