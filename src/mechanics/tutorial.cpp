/*
 * Runs the guided first puzzle as a chain of delayed calls: Start, ObjAnim, Obj_anim and
 * HandDragAnim, which finally allows dragging. From then on the player drives it: TutorialDrag
 * handles both the objects and their places, and each correct drop raises the count in
 * LeftPuzzleTutorial through SetObjs. The third drop completes the tutorial, and SkipTutorial
 * hands over to the GameController. The two classes share the static instance handle and the
 * static isStart flag, which gates picking up and dropping.
 */
#include "mechanics/tutorial.h"
#include "mechanics/mechanics_common.h"

#include <algorithm>

#include "level/game_controller.h"
#include "mechanics/drag_drop.h"
#include "services/sounds_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween.h"

namespace zentle {

namespace {
bool isPlayerObject(int i) {
    return std::find(std::begin(LeftPuzzleTutorial::kPlayerObjects), std::end(LeftPuzzleTutorial::kPlayerObjects), i) !=
           std::end(LeftPuzzleTutorial::kPlayerObjects);
}
}  // namespace

// ---- LeftPuzzleTutorial -------------------------------------------------------------------------

void LeftPuzzleTutorial::Awake() {
    // The flag is static and outlives a tutorial object, so each new one has to begin with
    // dragging locked.
    isStart = false;
    instance.reset(this);
}

void LeftPuzzleTutorial::Start() {
    gameController = findGameController();
    SetInstruction(" Tutorial ");
    if (Object* parent = object().parent()) tween::move(&object(), parent->position(), 1.5f).ease("spring");
    // Replaces a childcount read from the level file; without Base it is 0 and the loop in
    // Obj_anim does nothing.
    childcount = Base ? static_cast<int>(Base->childCount()) : 0;
    // Two seconds leave room for the 1.5 second move above. With the later delays of 0.5 and 1.5,
    // dragging opens about 4 seconds after Start.
    Invoke("ObjAnim", 2.f);
}

void LeftPuzzleTutorial::OnDestroy() {
    // If another tutorial has taken over the handle in its Awake, the handle and the flag belong
    // to that one and must stay.
    if (instance.get() == this) {
        instance.reset();
        isStart = false;
    }
}

void LeftPuzzleTutorial::SetInstruction(const std::string& message) {
    if (!Instructions) return;
    Instructions->text = message;
    tween::punchScale(&Instructions->object(), Vec3(0.2f, 0.2f, 0.2f), 1.f).delay(1.f).ease("spring");
}

void LeftPuzzleTutorial::ObjAnim() {
    if (Base)
        for (size_t i = 0; i < Base->childCount(); ++i)
            tween::scale(Base->child(i), Vec3(1, 1, 1), 0.5f).delay(0.02f * float(i)).ease("spring");
    Invoke("Obj_anim", 0.5f);
    SetInstruction(" Drag item to Place ");
}

void LeftPuzzleTutorial::Obj_anim() {
    for (int i = 0; i < childcount; ++i) {
        // The player's objects keep their size in Base, and their places in Ref are not grown
        // here. For every other index the Base child shrinks while the Ref child of the same index
        // grows, so both parents need the same order.
        if (isPlayerObject(i)) continue;
        const float delay = 0.1f * float(i);
        if (Object* b = Base ? Base->child(size_t(i)) : nullptr) tween::scale(b, Vec3(0, 0, 0), 0.5f).delay(delay).ease("spring");
        if (Object* r = Ref_ ? Ref_->child(size_t(i)) : nullptr) tween::scale(r, Vec3(1, 1, 1), 0.5f).delay(delay).ease("spring");
    }
    Invoke("HandDragAnim", 1.5f);
}

void LeftPuzzleTutorial::HandDragAnim() {
    if (Object* hand = Hand.get()) {
        hand->setActive(true);
        if (HandPos) tween::move(hand, HandPos->position(), 1.f).ease("linear").loop(LoopType::PingPong).ambient(false);
    }
    // Set even if there is no hand, or the player could never drag.
    isStart = true;
}

// Stores the count and reacts to two values: the first placed object brings in the skip button and
// removes the hand, the third ends the tutorial. The 3 has to agree with the number of entries in
// kPlayerObjects.
void LeftPuzzleTutorial::SetObjs(int value) {
    Objcount = value;
    if (value == 1) {
        if (SkipBtn) tween::scale(SkipBtn.get(), Vec3(1, 1, 1), 1.f).delay(0.5f).ease("spring");
        if (Hand) Hand->setActive(false);
    }
    if (value == 3) onComplete();
}

void LeftPuzzleTutorial::onComplete() {
    if (Hand) Hand->setActive(false);
    if (SoundsManager* s = SoundsManager::controller.get()) s->completionSound();
    if (SkipBtn) tween::scale(SkipBtn.get(), Vec3(0, 0, 0), 1.f).ease("spring");
    SetInstruction("Let Play The Game");
    // The skip button is still shrinking during this delay, so a press can get in before the
    // delayed call.
    Invoke("SkipTutorial", 1.5f);
}

void LeftPuzzleTutorial::SkipTutorial() {
    // The skip button can be pressed again while the hand-over runs, and the end of the tutorial
    // asks too: the first level must start once.
    if (m_handedOver) return;
    m_handedOver = true;
    // Locks dragging again, as TutorialDrag checks this flag on pressing, dragging and dropping.
    isStart = false;
    // Drops the call that onComplete may have left waiting.
    CancelInvoke("SkipTutorial");
    GameController* gc = gameController ? gameController.get() : findGameController();
    if (!gc) {
        Log::line("The tutorial has no level controller to hand over to.");
        return;
    }
    gc->skipTutorial();
}

void LeftPuzzleTutorial::bind(Binder<LeftPuzzleTutorial>& b) {
    b.field("Hand", &LeftPuzzleTutorial::Hand)
        .field("HandPos", &LeftPuzzleTutorial::HandPos)
        .field("Instructions", &LeftPuzzleTutorial::Instructions)
        .field("SkipBtn", &LeftPuzzleTutorial::SkipBtn)
        .field("Base", &LeftPuzzleTutorial::Base)
        .field("Ref", &LeftPuzzleTutorial::Ref_)
        .field("childcount", &LeftPuzzleTutorial::childcount);
    b.property<int>("SetObjs", [](LeftPuzzleTutorial& t, int v) { t.SetObjs(v); });
    // The cast picks the overload that takes an int; the getter has the same name.
    b.op("SetObjs", static_cast<void (LeftPuzzleTutorial::*)(int)>(&LeftPuzzleTutorial::SetObjs))
        .op("SetInstruction", &LeftPuzzleTutorial::SetInstruction)
        .op("ObjAnim", &LeftPuzzleTutorial::ObjAnim)
        .op("Obj_anim", &LeftPuzzleTutorial::Obj_anim)
        .op("HandDragAnim", &LeftPuzzleTutorial::HandDragAnim)
        .op("SkipTutorial", &LeftPuzzleTutorial::SkipTutorial)
        .op("onComplete", &LeftPuzzleTutorial::onComplete);
}
ZENTLE_COMPONENT(LeftPuzzleTutorial)

// ---- TutorialDrag -------------------------------------------------------------------------------

void TutorialDrag::Awake() { setUpItem(); }

void TutorialDrag::OnPointerDown(PointerEventData&) {
    if (!active()) return;
    // Remembers the pick-up separately from isDragable, which a successful drop clears before the
    // drag ends.
    m_held = true;
    mech::pickSound();
    pickUp(0.75f, {1.1f, 1.1f, 1.1f});
    if (object().name == "5")
        if (LeftPuzzleTutorial* t = LeftPuzzleTutorial::instance.get(); t && t->Hand) t->Hand->setActive(false);
}

void TutorialDrag::OnBeginDrag(PointerEventData&) {
    if (!active()) return;
    setLook(0.75f, false);
    object().setLocalEulerAngles(Default_angle);
}

void TutorialDrag::OnDrag(PointerEventData& e) {
    if (active()) followCentre(e.position);
}

void TutorialDrag::OnEndDrag(PointerEventData&) {
    // The drop comes before the end of the drag: an object placed just now has lost isDragable
    // but still needs its normal look back.
    if (!m_held) return;
    m_held = false;
    setLook(1, true);
}

void TutorialDrag::OnPointerUp(PointerEventData&) {
    // The release comes before the drop, so an object about to be placed is still active here.
    if (active()) letGo(false, false);
}

// Runs on the place. Both roles share this class, so the first test turns away the player's
// objects as receivers, and the later one accepts only a draggable object of the same name.
void TutorialDrag::OnDrop(PointerEventData& e) {
    if (isDragable || !LeftPuzzleTutorial::isStart) return;
    Object* dragged = e.pointerDrag.get();
    if (!dragged) return;
    auto* drag = dragged->get<TutorialDrag>();
    if (!drag || !drag->isDragable || dragged->name != object().name) return;
    mech::dropSound();
    // Makes active() false for the placed object: it cannot be picked up again, and no second drop
    // can count it.
    drag->isDragable = false;
    dragged->setLocalScale({1, 1, 1});
    tween::move(dragged, object().position(), 0.5f).ease("spring");
    if (LeftPuzzleTutorial* t = LeftPuzzleTutorial::instance.get()) t->SetObjs(t->Objcount + 1);
}

void TutorialDrag::bind(Binder<TutorialDrag>& b) {
    bindItem(b);
    b.field("isDragable", &TutorialDrag::isDragable);
}
ZENTLE_COMPONENT(TutorialDrag)

}  // namespace zentle
