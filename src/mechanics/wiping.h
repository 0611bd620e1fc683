#pragma once
// Mechanics that work by passing something over the scene: a cloth wiped over stains (each pass
// fades a stain by a tenth; a stain gone counts one) and doors that slide open before the
// level's items come in.
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_events.h"

namespace zentle {

class GameController;

namespace FootPrintCleaning {

/// The cloth: follows the finger; while it is dragged the stains under the finger fade.
class ClothDrag : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    /// A cloth is being dragged (shared by every stain).
    static inline bool isDragging = false;
    Vec2 pos{0, 0};

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnDisable() override;
    static void bind(Binder<ClothDrag>& b);

private:
    bool m_holding = false;
};

/// A stain: every pass of the dragged cloth takes a tenth of its opacity.
class CleaningStains : public Component, public IPointerEnterHandler {
public:
    Ref<Image> img;
    Color imgColor{1, 1, 1, 1};
    Ref<GameController> gameController;

    void Awake() override;
    void OnPointerEnter(PointerEventData& e) override;
    static void bind(Binder<CleaningStains>& b);
};

/// A free draggable of the stain levels: follows the finger, counts for nothing.
class ItemDrag : public Component, public IDragHandler, public IEndDragHandler {
public:
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnDisable() override { m_picked = false; }
    static void bind(Binder<ItemDrag>& b);

private:
    bool m_picked = false;  // the pick sound of this drag has played
};

}  // namespace FootPrintCleaning

/// Doors that slide to their open markers; the level's items pop in 0.5 s later.
class OpenDoor : public Component {
public:
    std::vector<Ref<Transform>> Door;
    std::vector<Ref<Transform>> Door_ref;

    void DoorOpen();
    bool opened() const { return m_opened; }
    static void bind(Binder<OpenDoor>& b);

private:
    bool m_opened = false;
};

}  // namespace zentle
