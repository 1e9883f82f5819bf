#pragma once

#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/ui/Margin.h"

namespace engine {

class Widget;

// Where a parent relative layout puts a widget: an edge or centre of the parent, and margins from
// the edges named by that alignment. NONE places like PARENT_TOP_LEFT.
enum class RelativeAlign {
    NONE,
    PARENT_TOP_LEFT,
    PARENT_TOP_CENTER,
    PARENT_TOP_RIGHT,
    PARENT_LEFT_CENTER,
    CENTER_IN_PARENT,
    PARENT_RIGHT_CENTER,
    PARENT_BOTTOM_LEFT,
    PARENT_BOTTOM_CENTER,
    PARENT_BOTTOM_RIGHT,
};

// A widget's placement in its parent layout. Changing it through the widget's own parameter
// re-runs the parent's layout pass at once.
class LayoutParameter : public Ref {
    friend struct engine::CreateAccess;

public:
    static LayoutParameter* create();
    static LayoutParameter* create(const Margin& margin, RelativeAlign align);
    ~LayoutParameter() override;

    void setMargin(const Margin& margin);
    const Margin& getMargin() const { return margin_; }
    void setAlign(RelativeAlign align);
    RelativeAlign getAlign() const { return align_; }

    // A fresh parameter with the same values and no widget, autoreleased.
    LayoutParameter* clone() const;

    // The widget using this parameter, or null.
    Widget* getOwner() const { return owner_; }

protected:
    LayoutParameter() = default;

private:
    friend class Widget;

    void changed();

    Margin margin_;
    RelativeAlign align_ = RelativeAlign::NONE;
    Widget* owner_ = nullptr;
};

} // namespace engine
