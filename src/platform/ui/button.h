#pragma once
// A clickable control: a press and release over it (without a drag in between) calls its
// onClick listeners, when it is interactable and every canvas group above it is too.
// File fields: interactable, onClick (list of {"target", "op", "arg"} bindings).
#include "platform/component.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_binding.h"

namespace zentle {

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    bool interactable = true;
    UiEvent onClick;

    /// Own flag, enabled state and the canvas groups above.
    bool isInteractable() const;
    bool isPressed() const { return m_pressed; }
    /// What a click does (also for code that simulates one).
    void press();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnDisable() override { m_pressed = false; }
    static void bind(Binder<Button>& b);

private:
    bool m_pressed = false;
};

}  // namespace zentle
