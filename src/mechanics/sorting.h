#pragma once
// The sorting mechanics: several loose items go into one receiver. Sorting areas (any number of
// items of the area's name), same-item rows (slots that complete when all items are alike), kind
// containers (a box adopts the kind of its first item), garbage bins (items shrink away), and the
// suitcase lid that holds back the items' intro until it is opened.
//
// Event order on a lift after a drag: release on the item, drop on what lies under the finger,
// end drag on the item. Positions are canvas units, angles degrees about z.
#include <string>

#include "mechanics/draggable.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/pointer_events.h"

namespace zentle {

class GameController;
class DropSorting;

// ---- Sorting areas ------------------------------------------------------------------------------

/// A loose item sorted onto the area of its own name. A sorted item is named "Placed" and is
/// counted in the controller's Taken; pressing it takes it out again. The template keeps, at
/// child SiblingIndex of group (parent's sibling index) of its item root, an object bearing the
/// item's own name: that is where the item finds its name back.
class DragSorting : public DraggableItem,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IBeginDragHandler,
                    public IDragHandler,
                    public IEndDragHandler,
                    public IDropHandler {
public:
    int SiblingIndex = 0;
    bool isdragging = false;
    bool isTrancsperancy = false;
    /// A sorted item (named "Placed") passes drops to its area itself.
    bool lyingLoose() const override { return object().name != "Placed"; }

    void Awake() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    /// A sorted item lies on its area and keeps catching touches: what is dropped on it is
    /// dropped on that area.
    void OnDrop(PointerEventData& e) override;
    static void bind(Binder<DragSorting>& b);

private:
    friend class DropSorting;
    Handle<DropSorting> m_area;  // the area it was last sorted onto
};

/// An area that takes any number of items of its own name.
class DropSorting : public Component, public IDropHandler {
public:
    Ref<GameController> gameController;
    bool isTrancsperancy = false;

    void Awake() override;
    void OnDrop(PointerEventData& e) override;
    static void bind(Binder<DropSorting>& b);
};

// ---- Same-item rows -----------------------------------------------------------------------------

namespace SameItemSort {

/// An item put into any free slot of a row; loose items live under "Item Container".
class ItemDrag : public DraggableItem, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<Transform> itemParent;
    Ref<Transform> itemContainer;
    bool itemPlaced = false;
    bool isPlaced = false;
    int placedindex = 0;
    bool lyingLoose() const override { return !itemPlaced; }

    void Awake() override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    static void bind(Binder<ItemDrag>& b);
};

/// One slot of a row. A row's first totalPlaces children are its slots; placed items follow.
class ItemDrop : public Component, public IDropHandler {
public:
    Ref<GameController> gameController;
    int totalChild_Place = 0;
    int totalPlaces = 0;
    bool isDrop = false;

    void Awake() override;
    void OnDrop(PointerEventData& e) override;
    /// Whether the row is full of items of one name.
    bool AreSame() const;
    static void bind(Binder<ItemDrop>& b);
};

}  // namespace SameItemSort

// ---- Kind containers ----------------------------------------------------------------------------

/// An item that goes into the container of its kind (or an "Empty" one, which adopts the kind).
class ItemDrag : public DraggableItem, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    bool itemPlaced = false;
    Ref<Transform> container;
    bool lyingLoose() const override { return !itemPlaced; }

    void Awake() override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    static void bind(Binder<ItemDrag>& b);
};

/// A container named after a kind, or "Empty"; full with ChildCount children.
class ContainerDrop : public Component, public IDropHandler {
public:
    Ref<Object> item;
    Ref<ItemDrag> itemDrag;
    int boundary = 0;
    int ChildCount = 0;
    Ref<GameController> gameController;

    void Awake() override;
    void OnDrop(PointerEventData& e) override;
    static void bind(Binder<ContainerDrop>& b);
};

// ---- Garbage bins -------------------------------------------------------------------------------

/// A piece of garbage for the bin of its own name.
class GarbageDrag : public DraggableItem,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IBeginDragHandler,
                    public IDragHandler,
                    public IEndDragHandler {
public:
    void Awake() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    static void bind(Binder<GarbageDrag>& b);
};

/// A bin that swallows items of its own name; full with Totalchilds children.
class GarbageDrop : public Component, public IDropHandler {
public:
    Ref<GameController> gameController;
    int Totalchilds = 0;

    void Awake() override;
    void OnDrop(PointerEventData& e) override;
    static void bind(Binder<GarbageDrop>& b);
};

// ---- Suitcase -----------------------------------------------------------------------------------

/// Holds the level's items back until the lid is opened (RemoveLid, bound to the lid's button).
class SuitCase : public Component {
public:
    Ref<Object> Lid;
    Ref<GameController> gameController;

    void Awake() override;
    void RemoveLid();
    void AnimE();
    static void bind(Binder<SuitCase>& b);
};

}  // namespace zentle
