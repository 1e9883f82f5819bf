/*
 * Makes an autoreleased shared string; init() copies the value and cannot report failure.
 */
#include "engine/base/RefString.h"

namespace engine {

RefString* RefString::create(const std::string& value) {
    return engine::create<RefString>(value);
}

bool RefString::init(const std::string& value) {
    value_ = value;
    return true;
}

} // namespace engine
