#pragma once
// The tutorial shown on the very first start of the puzzle scene: a room where all but three
// objects tidy themselves away, a hand that shows where the first one goes, and three objects for
// the player to place. Then it hands over to the first real level.
//
// Template layout: the root carries LeftPuzzleTutorial; Base and Ref hold the same objects in the
// same order (Base: as first shown, Ref: standing in their places). Children 0, 11 and 17 of Base
// are the player's objects (TutorialDrag, isDragable true); the same children of Ref are their
// places (TutorialDrag, isDragable false), named like their objects.
#include <string>

#include "mechanics/draggable.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/text.h"

namespace zentle {

class GameController;

class LeftPuzzleTutorial : public Component {
public:
    static inline Handle<LeftPuzzleTutorial> instance;
    /// Dragging is allowed (set when the hand starts moving).
    static inline bool isStart = false;
    /// The children of Base left for the player.
    static constexpr int kPlayerObjects[3] = {0, 11, 17};

    Ref<GameController> gameController;
    Ref<Object> Hand;
    Ref<Transform> HandPos;
    Ref<Text> Instructions;
    Ref<Object> SkipBtn;
    Ref<Transform> Base;
    Ref<Transform> Ref_;  // "Ref" in files
    int childcount = 0;
    int Objcount = 0;

    int SetObjs() const { return Objcount; }
    void SetObjs(int value);

    void SetInstruction(const std::string& message);
    void ObjAnim();
    void Obj_anim();
    void HandDragAnim();
    /// Hands over to the first level; only the first call counts (the skip button and the end of
    /// the tutorial may both ask).
    void SkipTutorial();
    void onComplete();
    bool handedOver() const { return m_handedOver; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void bind(Binder<LeftPuzzleTutorial>& b);

private:
    bool m_handedOver = false;
};

/// On the player's three objects (isDragable) and on their places (not isDragable).
class TutorialDrag : public DraggableItem,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler {
public:
    bool isDragable = false;

    void Awake() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnDrop(PointerEventData& e) override;
    static void bind(Binder<TutorialDrag>& b);

private:
    bool active() const { return isDragable && LeftPuzzleTutorial::isStart; }
    bool m_held = false;  // picked up by the current press
};

}  // namespace zentle
