/*
 * interactableAt walks from the object itself up to the root, and one enabled group with
 * interactable off is enough to answer false; no other group on the path can turn it back on.
 */
#include "platform/ui/canvas_group.h"

#include "platform/object.h"

namespace zentle {

void CanvasGroup::bind(Binder<CanvasGroup>& b) {
    b.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

bool CanvasGroup::interactableAt(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        for (auto& c : p->components())
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled() && !g->isDestroyed() && !g->interactable)
                return false;
    return true;
}

ZENTLE_COMPONENT(CanvasGroup)

}  // namespace zentle
