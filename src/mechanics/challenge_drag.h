#pragma once
// Items that can be taken out of their place again, and the shop shelves of the challenge levels.
//
// Two modes, chosen at every event by the level controller's model number: the challenge levels
// (models 35..39) keep their items in holders named "Image" on a sliding strip; every other level
// uses the ordinary layout (item root groups, target root groups of places named like the items).
// Progress is the number of names in the controller's Taken list, written when a drag ends.
//
// Event order on a lift after a drag: release on the item, drop on the place, end drag on the item.
#include <string>

#include "mechanics/draggable.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/pointer_events.h"

namespace zentle {

class GameController;

/// Whether a model number is one of the challenge levels (35..39).
bool isChallengeModel(int model);

/// A draggable item; a placed item can be picked up again.
class ChallengeDrag : public DraggableItem,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
public:
    int SiblingIndex = 0;
    bool SeqPlaced = false;
    bool isTrancsperancy = false;
    Vec3 mover_Object{0, 0, 0};
    Vec2 initialSize{0, 0};
    int n = 0;
    Ref<Transform> rectTransform;
    Ref<Object> ref_object;
    bool inPlace = false;  // lies in its place (until pressed again)

    /// Loose unless it lies in its place: a drop on a placed item is not passed to a place below.
    bool lyingLoose() const override { return !inPlace; }
    void Awake() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    /// Rest angle: (0, 0, 0) with isrotaion, else the item's angle now.
    void defaultAngle();
    /// Takes the item's name out of the controller's Taken list (once), if it is there.
    void RemovingItem();
    /// The holder ("Image") the item came from in a challenge level; null before its first press.
    Object* holder() const { return m_holder.get(); }
    static void bind(Binder<ChallengeDrag>& b);

private:
    bool challengeMode() const;
    /// The place shown while the item is dragged: in the target root, the group at the index of
    /// x's parent, and in it the child named like the item.
    Object* targetFor(const Object& x) const;
    void backToHolder();

    Ref<Object> m_holder;
    Vec2 m_holderSize{0, 0};
    bool m_tookOut = false;      // this press took the item out of its place
    bool m_dragging = false;     // a drag began since the press
    bool m_fromPlace = false;    // challenge mode: this drag started on a place, not in a holder
    int m_tackBefore = 0;
};

/// A place that takes the item of the same name.
class ChallengeDrop : public Component, public IDropHandler {
public:
    Ref<GameController> gameController;
    int sequence = 0;
    bool isTrancsperancy = false;

    void Awake() override;
    void OnDrop(PointerEventData& e) override;
    void CollectingObj(Object& item);
    static void bind(Binder<ChallengeDrop>& b);
};

}  // namespace zentle
