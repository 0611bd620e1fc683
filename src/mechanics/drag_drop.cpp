/*
 * Runs three kinds of level, all of which report progress through GameController::SetObjs. In the
 * tidy-up levels a press on a DragManager item looks up its target, the drag shows that target and
 * may enlarge a free slot, and the drop reaches a Dropitem, which checks name and order before it
 * settles the item. The record player must be switched on before contacts of its tone arm count;
 * CollisionDetection then runs a countdown. Clear-out items have no place to reach: touching an
 * edge zone records their name and destroys them.
 */
#include "mechanics/drag_drop.h"

#include "mechanics/mechanics_common.h"

#include <cmath>
#include <limits>

#include "level/game_controller.h"
#include "level/model_info.h"
#include "services/sounds_manager.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/time.h"
#include "platform/world/colliders.h"
#include "platform/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "state/global_values.h"

namespace zentle {

namespace {
using mech::dropSound;
using mech::pickSound;

// The nudge routine asks whether an item is in the player's hand.
const bool kDragQueryInstalled = [] {
    // Installed while the constant is initialised, not by a call from a level. An object without a
    // DragManager counts as not dragged.
    GameController::isItemDragged = [](Object& o) {
        auto* d = o.get<DragManager>();
        return d && d->isDraging;
    };
    return true;
}();
}  // namespace

// The controller on the main camera wins; the static Instance is the fallback when no engine is
// running or the camera carries none. The result can still be null.
GameController* findGameController() {
    if (Engine::current()) {
        if (Object* cam = Engine::get().mainCameraObject())
            if (auto* gc = cam->get<GameController>()) return gc;
    }
    return GameController::Instance.get();
}

// ---- DragManager ------------------------------------------------------------------------------

void DragManager::Awake() {
    (void)kDragQueryInstalled;
    setUpItem();
    SiblingIndex = object().siblingIndex();
}

// Without a ModelInfo the flag keeps the value it already has.
void DragManager::Start() {
    if (auto* info = ModelInfo::Instance.get()) isCanvasOffset = info->isCanvasOffset;
}

void DragManager::OnPointerDown(PointerEventData& e) {
    if (!playing()) return;
    GameController* gc = controller();
    pickSound();
    isDraging = true;
    Object& item = object();
    // Taken before pickUp changes the item's scale, so the offset belongs to the item as the
    // finger found it.
    if (isCanvasOffset) grabAt(e.position);
    // Items numbered below sequenceTack have had their turn: with sequenceTack at 3, item "2" is
    // locked, while "3" and "4" can still be lifted. The lock makes the drag and release handlers
    // return early as well.
    if (gc->modelInfo && gc->modelInfo->leveltype == LevelType::Sequence) {
        int number = 0;
        // An item whose name is not a number can never be next in order; it stays loose.
        if (parseItemNumber(item.name, number) && number < gc->sequenceTack) SeqPlaced = true;
    }
    if (SeqPlaced) return;
    pickUp(0.75f, {1.1f, 1.1f, 1.1f});

    // The target of an earlier press must not survive a failed search. Item groups and target
    // groups are matched by position, so both roots need the same order: an item in the group at
    // index 2 searches only child 2 of LevelReference. The first child with the item's name wins.
    TargetObj.reset();
    Object* group = item.parent();
    Object* targets = gc->LevelReference.get();
    if (group && targets)
        if (Object* tg = targets->child(static_cast<size_t>(group->siblingIndex())))
            for (Object* c : tg->children())
                if (c->name == item.name) {
                    TargetObj = c;
                    break;
                }
}

namespace {
// A child without a Dropitem is no slot, so it is passed over when the nearest one is sought.
bool freeSlot(Object& slot) {
    auto* drop = slot.get<Dropitem>();
    return drop && !drop->isplaced;
}
}  // namespace

// Slots are enlarged only for an item without children of its own; the target itself is shown
// either way.
void DragManager::OnBeginDrag(PointerEventData&) {
    if (SeqPlaced || !playing()) return;
    if (Object* target = TargetObj.get())
        mech::SlotEnlargement{closestElement, originalSize, scaledUpSize, scaledUpXSize, scaledUpYSize}.show(
            object(), *target, freeSlot, object().childCount() == 0);
}

void DragManager::ScaleUpClosestElement() {
    if (Object* target = TargetObj.get())
        mech::SlotEnlargement{closestElement, originalSize, scaledUpSize, scaledUpXSize, scaledUpYSize}.nearest(object(), *target, freeSlot);
}

void DragManager::OnDrag(PointerEventData& e) {
    if (SeqPlaced || !playing()) return;
    // The item keeps the point where it was grabbed under the finger; without the offset mode, or
    // when no canvas point can be found, its centre follows instead.
    if (!isCanvasOffset || !followWithOffset(e.position)) followCentre(e.position);
    if (TargetObj && TargetObj->childCount() > 0 && object().childCount() == 0) ScaleUpClosestElement();
}

void DragManager::OnPointerUp(PointerEventData&) {
    if (!playing() || SeqPlaced) return;
    isDraging = false;
    // This comes before the drop, so an accepted drop can overrule it: settleInPlace replaces the
    // tilt with the place's angle and turns hits off again.
    letGo(true, true);
}

void DragManager::OnEndDrag(PointerEventData&) {
    if (SeqPlaced || !playing()) return;
    // Hidden only now because the drop comes earlier and needs the place to be active.
    if (Object* t = TargetObj.get()) t->setActive(false);
}

void DragManager::bind(Binder<DragManager>& b) {
    bindItem(b);
    bindRest(b);
    b.field("isTrancsperancy", &DragManager::isTrancsperancy);
    bindEnlargement(b);
}
ZENTLE_COMPONENT(DragManager)

// ---- Dropitem ---------------------------------------------------------------------------------

void Dropitem::Start() {
    gameController = findGameController();
    if (auto* info = ModelInfo::Instance.get()) SetSibling = info->SiblingToFirst;
}

// A place takes one item and refuses later drops. In a Placing level the name alone decides; in
// the other level types the item must also be next in order. With sequenceTack at 2, item "3" is
// refused even on place "3"; item "2" on place "2" is taken and raises sequenceTack to 3.
void Dropitem::OnDrop(PointerEventData& e) {
    Object* dragged = e.pointerDrag.get();
    if (!dragged || isplaced) return;
    GameController* gc = gameController.get();
    if (!gc) gc = findGameController();
    if (!gc || !gc->modelInfo) return;
    if (gc->modelInfo->leveltype == LevelType::Placing) {
        if (dragged->name == object().name) CollectingObj(*dragged);
    } else {
        int n = -1;
        if (!parseItemNumber(dragged->name, n)) return;  // not a numbered item: never fits
        sequence = n;
        if (dragged->name == object().name && sequence == gc->sequenceTack) {
            CollectingObj(*dragged);
            gc->sequenceTack += 1;
        }
    }
}

// The name is tested again because this method is public and can be called without OnDrop. The
// place is marked as filled before anything else happens, and progress is counted at once, while
// the item is still gliding to its place.
void Dropitem::CollectingObj(Object& item) {
    if (item.name != object().name) return;
    GameController* gc = gameController ? gameController.get() : findGameController();
    auto* drag = item.get<DragManager>();
    isplaced = true;
    mech::settleInPlace(item, object(), SetSibling, drag && drag->canvasGroup ? drag->canvasGroup.get() : item.get<CanvasGroup>(), gc);
    if (drag) drag->isPlaced = true;
    // A filled place stops catching the pointer.
    if (auto* img = get<Image>()) img->raycastTarget = false;
    if (gc) gc->SetObjs(gc->Objcount + 1);
    tween::move(&item, object().position(), 0.8f).ease("spring");
}

void Dropitem::bind(Binder<Dropitem>& b) {
    b.field("isTrancsperancy", &Dropitem::isTrancsperancy).field("SetSibling", &Dropitem::SetSibling);
}
ZENTLE_COMPONENT(Dropitem)

// ---- Record player ----------------------------------------------------------------------------

void RecordPlayerLevel::Awake() {
    Object& o = object();
    // References that were not bound fall back to the child order: disk, arm, switch.
    if (!disk) disk = o.child(0);
    if (!arm) arm = o.child(1);
    if (!switchBtn) switchBtn = o.child(2);
    if (audioSlider) SliderValue = audioSlider->value();
}

void RecordPlayerLevel::SwitchOnOff() {
    // Switching on is one-way; further presses do nothing, so the sounds are not restarted.
    if (isOn) return;
    isOn = true;
    if (Object* sw = switchBtn.get()) {
        if (Object* off = sw->child(0)) off->setActive(false);
        if (Object* on = sw->child(1)) on->setActive(true);
    }
    for (size_t i : {size_t{1}, size_t{0}})
        if (i < RecoderSounds.size() && RecoderSounds[i]) RecoderSounds[i]->play();
}

void RecordPlayerLevel::Update() {
    if (!isOn) return;
    if (Object* d = disk.get()) {
        Vec3 e = d->localEulerAngles();
        // The speed is in degrees per second: at 90, half a second turns the disk by 45 degrees,
        // whatever the frame rate.
        e.z += rotationSpeed * Time::deltaTime();
        d->setLocalEulerAngles(e);
    }
    // SliderValue holds the highest slider value so far. Going from 0.3 to 0.7 sets the volume to
    // 0.7, and sliding back to 0.2 leaves it there. Sound 0 keeps its own volume.
    if (audioSlider && audioSlider->value() > SliderValue) {
        SliderValue = audioSlider->value();
        for (size_t i = 1; i < RecoderSounds.size(); ++i)
            if (RecoderSounds[i]) RecoderSounds[i]->setVolume(SliderValue);
    }
}

void RecordPlayerLevel::OnArmDrag() {
    Object* a = arm.get();
    if (!a) return;
    const Vec2 p = Input::pointerPosition(0);
    const float dx = p.x - a->position().x, dy = p.y - a->position().y;
    // The angle is measured from straight up, positive to the right, hence x before y. A finger at
    // dx 1, dy 2 gives 26.6 - 1 = 25.6 degrees; at dx 1, dy 1 the result of 44 is held at 35.
    const float angle = std::atan2(dx, dy) * kRad2Deg - 1.0f;
    a->setLocalEulerAngles({0, 0, std::clamp(angle, -10.0f, 35.0f)});
}

void RecordPlayerLevel::bind(Binder<RecordPlayerLevel>& b) {
    b.field("disk", &RecordPlayerLevel::disk)
        .field("arm", &RecordPlayerLevel::arm)
        .field("switchBtn", &RecordPlayerLevel::switchBtn)
        .field("rotationSpeed", &RecordPlayerLevel::rotationSpeed)
        .field("audioSlider", &RecordPlayerLevel::audioSlider)
        .field("RecoderSounds", &RecordPlayerLevel::RecoderSounds)
        .op("SwitchOnOff", &RecordPlayerLevel::SwitchOnOff)
        .op("OnArmDrag", &RecordPlayerLevel::OnArmDrag);
}
ZENTLE_COMPONENT(RecordPlayerLevel)

void CollisionDetection::Awake() { gameController = findGameController(); }

// Time runs down only while the arm stays on the channel. isCompleted lets the level be completed
// once, though the countdown remains below zero.
void CollisionDetection::Update() {
    if (isStaying) timeCheck -= Time::deltaTime();
    if (timeCheck <= 0 && !isCompleted) {
        isCompleted = true;
        // Counted as every level counts its progress: the count reaches the total, which
        // completes the level.
        if (GameController* gc = gameController ? gameController.get() : findGameController()) gc->SetObjs(gc->TotalObj);
    }
}

void CollisionDetection::OnTriggerEnter2D(Collider2D* other) {
    RecordPlayerLevel* rp = recordPlayer.get();
    if (!rp || !rp->isOn || !other) return;
    const std::string& n = other->object().name;
    // The index is checked because the sound list is filled by binding and may be shorter or hold
    // empty entries.
    auto start = [&](size_t i) {
        if (i < rp->RecoderSounds.size() && rp->RecoderSounds[i]) rp->RecoderSounds[i]->play();
    };
    if (n == "Right Channel") start(3);
    else if (n == "Wrong Channel") start(2);
}

// Enter is ignored while the player is off, so an arm already resting on the channel at switch-on
// is picked up here.
void CollisionDetection::OnTriggerStay2D(Collider2D* other) {
    RecordPlayerLevel* rp = recordPlayer.get();
    if (rp && rp->isOn && other && other->object().name == "Right Channel") isStaying = true;
}

void CollisionDetection::OnTriggerExit2D(Collider2D*) {
    RecordPlayerLevel* rp = recordPlayer.get();
    if (!rp || !rp->isOn) return;
    // Leaving restarts the full 2.5 s, so separate short stays do not add up.
    timeCheck = 2.5f;
    isStaying = false;
}

void CollisionDetection::bind(Binder<CollisionDetection>& b) {
    b.field("recordPlayer", &CollisionDetection::recordPlayer).field("timeCheck", &CollisionDetection::timeCheck);
}
ZENTLE_COMPONENT(CollisionDetection)

// ---- Clear-out items --------------------------------------------------------------------------

void Testingtrigger::Awake() {
    setUpItem();
    SiblingIndex = object().siblingIndex();
}

void Testingtrigger::OnPointerDown(PointerEventData&) {
    pickSound();
    // Read again at each press, since destroyed siblings shift the indexes, and before pickUp,
    // which can move the item to the end.
    SiblingIndex = object().siblingIndex();
    pickUp(0.55f, {1.1f, 1.1f, 1.1f});
}

void Testingtrigger::OnBeginDrag(PointerEventData&) { setLook(0.5f, false); }

void Testingtrigger::OnDrag(PointerEventData& e) {
    // Pushed off any edge, the top one too: it vanishes there rather than lying under the bar.
    followCentre(e.position, false);
}

// Unlike a tidy-up item, it is neither tilted nor pushed back onto the canvas, so it may rest
// partly over an edge.
void Testingtrigger::OnPointerUp(PointerEventData&) {
    setLook(0.75f, true);
    object().setSiblingIndex(SiblingIndex);
    object().setLocalScale({1, 1, 1});
}

void Testingtrigger::OnEndDrag(PointerEventData&) {
    object().setSiblingIndex(SiblingIndex);
    setLook(0.75f, true);
}

void Testingtrigger::OnTriggerEnter2D(Collider2D* other) {
    // In a corner an item can touch two zones; the flag keeps it from being counted twice.
    if (isTriggered || !other) return;
    const std::string& n = other->object().name;
    if (n != "Right" && n != "Left" && n != "Top" && n != "Bottom") return;
    isTriggered = true;
    dropSound();
    if (GameController* gc = controller()) {
        // Progress is the length of the list: with four names in it, this item makes five.
        gc->Taken.push_back(object().name);
        gc->SetObjs(static_cast<int>(gc->Taken.size()));
    }
    Engine::get().destroy(&object());
}

void Testingtrigger::bind(Binder<Testingtrigger>& b) { bindItem(b); }
ZENTLE_COMPONENT(Testingtrigger)

}  // namespace zentle
