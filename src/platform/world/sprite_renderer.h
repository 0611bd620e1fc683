#pragma once
// A sprite in the world: its picture's pixels / pixelsPerUnit world units, placed by the
// sprite's pivot at the object's origin and drawn with the object's full transform.
// World drawing orders renderers by sortingOrder, then farther (higher z) first.
#include <memory>

#include "platform/component.h"
#include "platform/drawable.h"
#include "platform/texture.h"

namespace zentle {

class SpriteRenderer : public Component, public Drawable, public HasOpacity, public HasSprite {
public:
    std::shared_ptr<Sprite> sprite;  // null: nothing is drawn
    Color color = Color::white();
    /// Scene field "sortingOrder" (the Drawable method of that name reads it).
    int sortOrder = 0;
    bool flipX = false, flipY = false;

    int sortingOrder() const override { return sortOrder; }
    void setSortingOrder(int o) { sortOrder = o; }
    void draw(DrawList& out, const Mat4& toCanvas, float alpha) override;
    float opacity() const override { return color.a; }
    void setOpacity(float a) override { color.a = a; }
    void setSprite(std::shared_ptr<Sprite> s) override { sprite = std::move(s); }
    /// The sprite's rectangle in the object's local space (flips applied); empty without a sprite.
    Rect localBounds() const;

    static void bind(Binder<SpriteRenderer>& b);
};

}  // namespace zentle
