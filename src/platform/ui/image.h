#pragma once
// A picture on the canvas: a sprite (or a flat colour rectangle when it has none) stretched over
// the element's rectangle with its full transform, optionally filled only in part (a horizontal
// or vertical cut, or a radial sweep drawn as a triangle fan).
//
// File fields: sprite, color, raycastTarget, imageType ("Simple" | "Sliced" | "Tiled" | "Filled";
// "type" already names the component), fillMethod ("Horizontal" | "Vertical" | "Radial90" |
// "Radial180" | "Radial360"), fillOrigin, fillClockwise, fillAmount (clamped to 0..1),
// alphaHitTestMinimumThreshold, preserveAspect. Any fill key in a file makes the picture Filled
// unless the file gives imageType.
// Sliced and tiled pictures draw as simple ones (sprites carry no borders).
#include <array>
#include <memory>

#include "platform/texture.h"
#include "platform/ui/graphic.h"

namespace zentle {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
inline std::array<const char*, 4> zentleEnumNames(ImageType) { return {"Simple", "Sliced", "Tiled", "Filled"}; }
inline std::array<const char*, 5> zentleEnumNames(FillMethod) {
    return {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
}

class Image : public Graphic, public HasSprite {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Radial360: 0 bottom, 1 right, 2 top, 3 left. Radial180: 0 bottom, 1 left, 2 top, 3 right.
    /// Radial90: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right. Horizontal: 0 left,
    /// 1 right. Vertical: 0 bottom, 1 top.
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Above 0, a point where the picture's alpha is below this does not hit.
    float alphaHitTestMinimumThreshold = 0;
    bool preserveAspect = false;

    float fillAmount() const { return m_fillAmount; }
    void setFillAmount(float f) { m_fillAmount = clamp01(f); }

    void setSprite(std::shared_ptr<Sprite> s) override { sprite = std::move(s); }
    void draw(DrawList& out, const Mat4& toCanvas, float alpha) override;
    bool hitTest(Vec2 canvasPoint) const override;
    static void bind(Binder<Image>& b);

private:
    /// The drawn part of the rectangle in local space (smaller than it with preserveAspect).
    Rect drawRect() const;
    void fillKeyInFile();
    float m_fillAmount = 1;
    bool m_typeFromFile = false;
};

}  // namespace zentle
