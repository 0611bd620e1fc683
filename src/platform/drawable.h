#pragma once
// Small interfaces that let subsystems cooperate without knowing each other's classes.
#include <memory>

#include "platform/draw_list.h"
#include "platform/math.h"

namespace zentle {

struct Sprite;

/// Anything that puts triangles into the frame. toCanvas maps the object's world space to canvas
/// units; alpha is the inherited group opacity (multiply it into the vertex colours).
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void draw(DrawList& out, const Mat4& toCanvas, float alpha) = 0;
    /// World drawables are sorted by this, then by z; canvas drawables draw in tree order.
    virtual int sortingOrder() const { return 0; }
};

/// Marks the root of a screen-space canvas: objects under it are drawn by the canvas pass (tree
/// order, after every camera), never by the world pass.
class CanvasRoot {
public:
    virtual ~CanvasRoot() = default;
    /// Gives the canvas its reference rectangle. Loaders call it as soon as the component is on
    /// its object, before the children are built, so anchors resolve against the real size.
    virtual void applyLayout() {}
};

/// Things whose opacity or picture an animation track can drive.
class HasOpacity {
public:
    virtual ~HasOpacity() = default;
    virtual float opacity() const = 0;
    virtual void setOpacity(float a) = 0;
};

class HasSprite {
public:
    virtual ~HasSprite() = default;
    virtual void setSprite(std::shared_ptr<Sprite> s) = 0;
};

}  // namespace zentle
