#pragma once

#include "engine/base/Create.h"
#include "engine/base/Ref.h"

#include <string>

namespace engine {

// A string shared by reference: what a node holds as its user object when the game tags it with a
// name (a category tab carrying its category).
class RefString : public Ref {
public:
    static RefString* create(const std::string& value);

    const std::string& getString() const { return value_; }
    void setString(const std::string& value) { value_ = value; }

private:
    friend struct CreateAccess;
    RefString() = default;
    bool init(const std::string& value);

    std::string value_;
};

} // namespace engine
