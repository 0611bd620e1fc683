#pragma once
// Group opacity: alpha multiplies down the subtree (groups inside groups multiply); blocksRaycasts
// false takes the whole subtree out of hit-testing; interactable false disables every control
// below it.
#include "platform/component.h"
#include "platform/drawable.h"

namespace zentle {

class CanvasGroup : public Component, public HasOpacity {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    float opacity() const override { return alpha; }
    void setOpacity(float a) override { alpha = a; }
    static void bind(Binder<CanvasGroup>& b);

    /// False when an enabled group on this object or above it is not interactable.
    static bool interactableAt(const Object& o);
};

}  // namespace zentle
