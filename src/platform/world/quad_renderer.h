#pragma once
// A textured quad in the world (a picture that can be painted): size world units, centred on the
// object's origin, texture coordinates 0..1 from its bottom-left corner. Without a texture it is
// a flat colour. A material, when set, gives the texture (its main one) and tints the colour.
#include <memory>

#include "platform/component.h"
#include "platform/drawable.h"
#include "platform/material.h"
#include "platform/texture.h"

namespace zentle {

class QuadRenderer : public Component, public Drawable, public HasOpacity {
public:
    Vec2 size{1, 1};
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Material> material;
    Color color = Color::white();
    /// Scene field "sortingOrder".
    int sortOrder = 0;

    int sortingOrder() const override { return sortOrder; }
    void setSortingOrder(int o) { sortOrder = o; }
    void draw(DrawList& out, const Mat4& toCanvas, float alpha) override;
    float opacity() const override { return color.a; }
    void setOpacity(float a) override { color.a = a; }
    /// The texture drawn: the material's main texture when there is a material, else texture.
    std::shared_ptr<Texture> shownTexture() const;
    /// Corners in the object's local space: bottom-left, top-left, top-right, bottom-right.
    void localCorners(Vec3 out[4]) const;

    static void bind(Binder<QuadRenderer>& b);
};

}  // namespace zentle
