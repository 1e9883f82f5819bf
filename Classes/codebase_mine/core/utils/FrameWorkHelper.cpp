/*
 * Cuts configuration strings into pieces that are appended to the caller's vector, which is not
 * cleared first. splitWithForm checks and strips the braces, then leaves the cutting to split.
 */
#include "Classes/codebase_mine/core/utils/FrameWorkHelper.h"

#include "engine/base/Log.h"

using namespace engine;

void FrameWorkHelper::split(const std::string& text, const std::string& separator,
                            std::vector<std::string>& out) {
    // An empty separator would match at every position without advancing.
    if (!Log::check(!separator.empty(), "split with an empty separator")) {
        out.push_back(text);
        return;
    }
    std::size_t start = 0;
    for (std::size_t found = text.find(separator); found != std::string::npos;
         found = text.find(separator, start)) {
        out.push_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    // Runs even when no separator was found, so text without one comes back whole.
    out.push_back(text.substr(start));
}

bool FrameWorkHelper::splitWithForm(const std::string& text, std::vector<std::string>& out) {
    if (text.empty()) {
        return false;
    }
    const std::size_t open = text.find('{');
    const std::size_t close = text.find('}');
    if (open == std::string::npos || close == std::string::npos || open > close) {
        return false;
    }
    const std::string inner = text.substr(open + 1, close - open - 1);
    // The first closing brace ends the list, so "{a{b}" leaves "a{b" inside and is refused.
    if (inner.empty() || inner.find_first_of("{}") != std::string::npos) {
        return false;
    }
    split(inner, ",", out);
    return true;
}
