/*
 * Both routes to a click, OnPointerClick and the bound "press" operation, end in press(), which
 * tests interactability again at that moment, so a control disabled between press and lift calls
 * no listener.
 */
#include "platform/ui/button.h"

#include "platform/object.h"
#include "platform/ui/canvas_group.h"

namespace zentle {

void Button::bind(Binder<Button>& b) {
    b.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
    b.op("press", &Button::press);
}

bool Button::isInteractable() const { return interactable && isActiveAndEnabled() && CanvasGroup::interactableAt(object()); }

void Button::press() {
    if (isInteractable()) onClick.invoke();
}

void Button::OnPointerDown(PointerEventData&) { m_pressed = isInteractable(); }
void Button::OnPointerUp(PointerEventData&) { m_pressed = false; }
void Button::OnPointerClick(PointerEventData&) { press(); }

ZENTLE_COMPONENT(Button)

}  // namespace zentle
