#pragma once
// The base of everything a canvas draws and hit-tests (images, texts): a colour and whether the
// element catches pointer hits. Drawn in tree order by the scene renderer; the topmost hit is the
// last drawn.
#include "platform/component.h"
#include "platform/drawable.h"
#include "platform/math.h"
#include "platform/object.h"

namespace zentle {

class Graphic : public Component, public Drawable, public HasOpacity {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    float opacity() const override { return color.a; }
    void setOpacity(float a) override { color.a = a; }

    /// The element's rectangle (created on first use for elements made in code).
    RectTransform& rectTransform() const { return object().ensureRect(); }
    /// Whether a canvas point falls on this element (rectangle, and picture alpha where asked).
    virtual bool hitTest(Vec2 canvasPoint) const;

    void Awake() override { rectTransform(); }

    template <class B>
    static void bindBase(B& b) {
        b.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
    }

protected:
    /// Rect corners in canvas units: bottom-left, top-left, top-right, bottom-right.
    void canvasCorners(const Mat4& toCanvas, Vec2 out[4]) const;
};

}  // namespace zentle
