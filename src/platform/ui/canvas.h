#pragma once
// The root of a screen-space UI: its object's rectangle is the whole reference canvas
// (1080 x 1920 units, pivot in the middle, at (540, 960)), so world positions under it are canvas
// units. Canvases draw after every camera, in ascending sortingOrder, ties in scene order (the
// kept-objects scene last); the event system hit-tests them in the same order (the last drawn is
// the topmost).
#include <vector>

#include "platform/component.h"
#include "platform/drawable.h"
#include "platform/object.h"

namespace zentle {

class Canvas : public Component, public CanvasRoot {
public:
    static constexpr float kWidth = 1080, kHeight = 1920;
    int sortingOrder = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Puts a root canvas's rectangle back to the reference layout (no-op when it already is).
    void applyLayout() override;
    static void bind(Binder<Canvas>& b);

    /// The enabled, outermost canvases in drawing order (first drawn first). Reuses out's storage.
    static void drawOrder(std::vector<Canvas*>& out);
};

/// A canvas point (where pointer events are) in an element's local space (its pivot at the
/// origin). False when the element is scaled to nothing and has no local space.
bool screenPointToLocalPointInRectangle(const Object& element, Vec2 canvasPoint, Vec2& local);

/// True when a comes before b in tree order (scene order for roots, then sibling order, parents
/// before their children).
bool treeOrderLess(const Object* a, const Object* b);

}  // namespace zentle
