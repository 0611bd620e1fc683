#pragma once
// Multi-drawer cabinets: worked one drawer at a time. A drawer slides open, its items grow in,
// the player drags each onto its place; when the drawer's quota is placed, input pauses, the
// drawer slides to the closed position and the next one opens. A base (an open shelf, the last
// entry of `drawers`) is worked first. After the last item the drawers slide out for a final view.
//
// Template layout: child 0 (ChildReference) holds one section per entry of `drawers` (places,
// silhouettes, later the placed items); child 1 (LevelReference) one section per drawer for
// items let go. Positions are canvas units; angles degrees about z.
#include <vector>

#include "mechanics/draggable.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/pointer_events.h"

namespace zentle {

class GameController;

/// The cabinet of a multi-drawer level (one per level).
class MultiDrawer : public Component {
public:
    static inline Handle<MultiDrawer> Instance;
    static inline int currentIndex = 0;
    static inline bool canInteract = true;

    bool isBase = false;
    std::vector<Ref<Object>> drawers;
    std::vector<Ref<Object>> refPosition;
    std::vector<int> itemCount;
    Ref<Object> closeReference;
    float animationDuration = 1;
    int totalDrawerActive = 0;
    int previousCount = 0;
    Ref<GameController> gamecontroller;
    bool isShaked = false;
    std::vector<Ref<Object>> DisplacedObjList;
    Ref<Object> shakeObject;
    bool isBaseDone = false;

    /// The nudge routine started last.
    const RoutineHandle& lastNudge() const { return m_lastNudge; }

    void Awake() override;
    void OpenFristDrawer();
    void OpenDrawer(int index);
    void ItemsAnimation(int index);
    void CloseDrawer(int index);
    void CloseSingleDrawer();
    void StartCloseDrawer();
    void CheckForDrawer();
    void OpenAllDrawer();
    void AnimateDrawers(int index);
    void baseItemAnim();
    Routine StartShakingObject();
    static void bind(Binder<MultiDrawer>& b);

private:
    int drawerCount() const { return static_cast<int>(drawers.size()); }
    Object* drawerAt(int index) const;
    Object* markerAt(int index) const;
    void startNudge();
    RoutineHandle m_lastNudge;
    bool m_firstOpened = false;
};

/// An item of a multi-drawer level.
class MultiDrawerItemDrag : public DraggableItem,
                            public TargetEnlargement,
                            public IPointerDownHandler,
                            public IPointerUpHandler,
                            public IBeginDragHandler,
                            public IDragHandler,
                            public IEndDragHandler {
public:
    bool isTrancsperancy = false;
    int parentIndex = 0;
    bool isDrop = false;
    bool lyingLoose() const override { return !isDrop; }
    Ref<Object> Obj;
    Ref<Object> basePiece;
    Vec3 originalSize{1, 1, 1};
    Ref<Object> closestElement;
    bool isDragging = false;

    void Awake() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    /// Enlarges the free slot of the silhouette nearest to the item (and restores the one before).
    void ScaleUpClosestElement();
    /// Hides the silhouette shown for the drag and gives it (or its enlarged slot) its size back.
    void putSilhouetteAway();
    static void bind(Binder<MultiDrawerItemDrag>& b);

private:
    bool mayTouch() const;
};

/// A place (or a slot of a silhouette) that takes the item of the same name.
class MultiDrawerItemDrop : public Component, public IDropHandler {
public:
    Ref<GameController> gameController;
    bool isTrancsperancy = true;
    Ref<Object> ref_Obj;
    bool hasPlaced = false;

    void OnEnable() override;
    void OnDrop(PointerEventData& e) override;
    /// Runs the cabinet's final view (called by name after the last placement).
    void CloseDrawer();
    /// Completes the level (called by name after the last placement).
    void OnComplete();
    static void bind(Binder<MultiDrawerItemDrop>& b);

private:
    bool m_refTaken = false;
};

}  // namespace zentle
