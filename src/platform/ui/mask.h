#pragma once
// Clipping: children of a Mask or RectMask2D are drawn, and hit, only inside the mask's rectangle
// (its bounding box on the screen's axes). The mask's own picture is drawn unclipped, and a Mask
// may hide it (showMaskGraphic false) while still clipping.
#include "platform/component.h"
#include "platform/math.h"

namespace zentle {

class ClipArea : public Component {
public:
    /// The clip rectangle in canvas units.
    Rect clipRect() const;
    virtual bool showsOwnGraphic() const { return true; }
};

class Mask : public ClipArea {
public:
    bool showMaskGraphic = true;
    bool showsOwnGraphic() const override { return showMaskGraphic; }
    static void bind(Binder<Mask>& b) { b.field("showMaskGraphic", &Mask::showMaskGraphic); }
};

class RectMask2D : public ClipArea {};

/// The enabled clip component of an object, or null.
ClipArea* clipAreaOf(const Object& o);

}  // namespace zentle
