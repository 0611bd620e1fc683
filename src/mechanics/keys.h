#pragma once
// Keys, locks and rotation: a key dragged into its lock opens the level's locked panel and brings
// the level's own items in; pieces turned 30 degrees a tap until each shows its angle; crooked
// objects turned upright by dragging around them.
//
// Key level template (children of the template root, the controller's CurrentLevel):
//   0 item root (the level's own items)   1 target root
//   2 .. 6 the lock panel: 3 -> child 0 is the lock (KeyDrop) and its child 0 the highlight shown
//   while the key is dragged; 5 the opened lock, 6 the key in the lock (both start hidden).
// Keep the key under a holder of its own (not a direct child of the root): collecting it moves
// it to the first place among its siblings, which must not shift the root's children.
#include <string>
#include <vector>

#include "mechanics/draggable.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/pointer_events.h"

namespace zentle {

class GameController;
class Collider2D;

/// The key: dragged like a loose item, it fits only the lock of its name. It never counts.
class KeyDrag : public DraggableItem,
                public TargetEnlargement,
                public IPointerDownHandler,
                public IPointerUpHandler,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler {
public:
    int SiblingIndex = 0;
    bool SeqPlaced = false;
    bool isDraging = false;
    bool isTrancsperancy = false;
    Ref<Object> TargetObj;
    bool isCanvasOffset = true;

    void Awake() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    static void bind(Binder<KeyDrag>& b);
};

/// The lock: takes the key of its name, swallows it and shows the key-in-lock picture; 1.5 s
/// later the level's KeyRotate opens the panel.
class KeyDrop : public Component, public IDropHandler {
public:
    Ref<GameController> gameController;
    int sequence = -1;
    bool isTrancsperancy = false;
    bool isplaced = false;
    bool SetSibling = true;
    Ref<Object> image, itemImage, key;

    void Awake() override;
    void Start() override;
    void OnDrop(PointerEventData& e) override;
    void CollectingObj(Object& item);
    /// Asks the level's KeyRotate to open the panel (the delayed step after the key went in).
    void OnClick();
    static void bind(Binder<KeyDrop>& b);
};

/// One per key level: opens the lock panel and brings the level's items in.
class KeyRotate : public Component {
public:
    static inline Handle<KeyRotate> Instance;

    Ref<GameController> GameControl;
    Ref<Object> LevelItems;
    Ref<Object> LevelReference;

    void Awake() override;
    void OnDestroy() override;
    /// Turns the key (opened-lock picture); 0.5 s later the panel goes and the items grow in.
    /// Runs once: a second call (a tap bound on the template as well) changes nothing.
    void OnClick();
    void PanelClose();
    void LevelPanelOpenAnimation();
    void LevelItemsPanelOpen();
    /// The opened state at once, for the level's picture.
    void SolvedLook();
    bool opened() const { return m_opened; }
    static void bind(Binder<KeyRotate>& b);

private:
    Object* level() const;
    bool m_opened = false;
};

/// A piece that turns 30 degrees on every tap; the level completes when every piece of the
/// group shows its target angle.
class ClickRotate : public Component, public IPointerClickHandler {
public:
    float Angle = 0;
    std::vector<int> Angles{30, -30, 0, 0, -30, 30};
    static inline bool isCompleted = false;
    Ref<GameController> gameController;
    Ref<Object> child_Ref;

    void Awake() override;
    void OnPointerClick(PointerEventData& e) override;
    void completion();
    /// Every piece of the group at its target angle, for the level's picture.
    void SolvedLook();
    /// The piece's target angle (its name is its index into Angles); false when it has none.
    bool targetOf(const Object& piece, int& target) const;
    static void bind(Binder<ClickRotate>& b);

private:
    bool allInPlace() const;
};

/// The angle a piece shows, whole degrees in -179 .. 180 (181 and more read as negative).
int shownAngle(const Object& piece);

/// A crooked object turned by dragging around it; counts once when let go within 2.5 degrees of
/// upright.
class RotateTest : public Component {
public:
    Vec3 screenPos{0, 0, 0};
    Ref<Object> cam;
    Ref<Collider2D> col;
    float initalAngle = 0;
    float angle = 0;
    float finalAngle = 0;
    Vec3 currentAngle{0, 0, 0};
    bool RotationSet = false;
    Ref<GameController> gameController;

    void Awake() override;
    void Update() override;
    void SetFrame();
    /// Upright, for the level's picture.
    void SolvedLook();
    static void bind(Binder<RotateTest>& b);

private:
    Vec2 pointerPoint(Vec2 canvasPoint) const;
    Vec3 screenPosition() const;
    bool underPointer(Vec2 worldPoint) const;
    bool m_pressed = false;
};

}  // namespace zentle
