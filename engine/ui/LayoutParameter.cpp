/*
 * Holds a widget's margins and alignment and asks the owner to have its parent laid out again when
 * either one really changes.
 */
#include "engine/ui/LayoutParameter.h"

#include "engine/base/Create.h"
#include "engine/ui/Widget.h"

namespace engine {

LayoutParameter* LayoutParameter::create() {
    return engine::createPlain<LayoutParameter>();
}

LayoutParameter* LayoutParameter::create(const Margin& margin, RelativeAlign align) {
    LayoutParameter* parameter = create();
    // Writes the fields directly: a new parameter has no owner to notify.
    parameter->margin_ = margin;
    parameter->align_ = align;
    return parameter;
}

LayoutParameter::~LayoutParameter() = default;

void LayoutParameter::setMargin(const Margin& margin) {
    // Setting the same value again doesn't trigger a layout pass.
    if (margin_ == margin) {
        return;
    }
    margin_ = margin;
    changed();
}

void LayoutParameter::setAlign(RelativeAlign align) {
    if (align_ == align) {
        return;
    }
    align_ = align;
    changed();
}

LayoutParameter* LayoutParameter::clone() const {
    return create(margin_, align_);
}

void LayoutParameter::changed() {
    // Without an owner the new values are just stored, and count once a layout reads them.
    if (owner_ != nullptr) {
        owner_->requestParentLayout();
    }
}

} // namespace engine
