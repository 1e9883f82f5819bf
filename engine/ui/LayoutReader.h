#pragma once

#include <string>

namespace engine {

class Widget;

// Builds a widget tree from a layout file (JSON, described in docs/layout-format.md).
class LayoutReader {
public:
    // The root widget, autoreleased; the path is found through FileUtils. Null, with one error line
    // naming the file and the fault, when the file is missing, is not valid JSON or breaks the
    // format (an unknown kind, a key of the wrong type or one the kind does not take).
    static Widget* widgetFromFile(const std::string& path);
    // The same from text in memory; `source` names it in the error line.
    static Widget* widgetFromString(const std::string& text, const std::string& source);
};

} // namespace engine
