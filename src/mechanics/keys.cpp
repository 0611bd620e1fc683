/*
 * Takes a dragged key into the lock of the same name, then plays the timed opening of the level
 * behind it. KeyDrag handles the finger and the highlight, KeyDrop decides whether the key is
 * accepted, and KeyRotate swaps the lock panel for the level's items. The steps are chained with
 * Invoke by method name, and KeyDrop reaches KeyRotate through its static Instance. The lock
 * pictures are found by child number under the level root, so the order of the template's children
 * matters. Input is ignored while the controller says the level is not playing.
 */
#include "mechanics/keys.h"
#include "mechanics/mechanics_common.h"

#include <algorithm>
#include <cmath>

#include "level/game_controller.h"
#include "level/model_info.h"
#include "mechanics/drag_drop.h"
#include "services/sounds_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "state/global_values.h"

namespace zentle {

namespace {
using mech::dropSound;
using mech::pickSound;

/// The level template the component sits in: the controller's current level, or (in a level
/// picture, with no controller) the template root that carries the descriptor.
Object* levelOf(const Component& c, GameController* gc) {
    if (gc && gc->CurrentLevel && c.object().isChildOf(gc->CurrentLevel.get())) return gc->CurrentLevel.get();
    if (auto* info = c.object().findInParent<ModelInfo>()) return &info->object();
    // Last resort: the current level even though the component is not inside it. It may be null,
    // which childOf and setActive tolerate.
    return gc ? gc->CurrentLevel.get() : nullptr;
}

// A null parent gives null, so several lookups can be chained without a check at each step.
Object* childOf(Object* o, size_t i) { return o ? o->child(i) : nullptr; }

void setActive(Object* o, bool on) {
    if (o) o->setActive(on);
}

void applyTransparency(Component& c, bool on) {
    if (!on) return;
    if (auto* img = c.get<Image>()) img->alphaHitTestMinimumThreshold = 0.5f;
}
}  // namespace

// ---- KeyDrag ----------------------------------------------------------------------------------

void KeyDrag::Awake() {
    setUpItem();
    SiblingIndex = object().siblingIndex();
    if (auto* info = ModelInfo::Instance.get()) isCanvasOffset = info->isCanvasOffset;
    applyTransparency(*this, isTrancsperancy);
}

void KeyDrag::OnPointerDown(PointerEventData& e) {
    if (!playing()) return;
    GameController* gc = controller();
    pickSound();
    Object& key = object();
    if (isCanvasOffset) grabAt(e.position);
    if (gc->modelInfo && gc->modelInfo->leveltype == LevelType::Sequence) {
        int number = 0;
        // A key whose number is below the current turn is locked: with sequenceTack at 3, key 2 no
        // longer moves, while key 3 or 4 can still be dragged.
        if (parseItemNumber(key.name, number) && number < gc->sequenceTack) SeqPlaced = true;
    }
    if (SeqPlaced) return;
    pickUp(0.75f, {1.1f, 1.1f, 1.1f});
    // Only looked up here; the highlight appears once a drag begins, so a plain tap does not show
    // it.
    TargetObj = childOf(childOf(childOf(levelOf(*this, gc), 3), 0), 0);
}

void KeyDrag::OnBeginDrag(PointerEventData&) {
    isDraging = true;
    if (SeqPlaced || !playing()) return;
    setActive(TargetObj.get(), true);
}

void KeyDrag::OnDrag(PointerEventData& e) {
    if (SeqPlaced || !playing()) return;
    // Falls back to centring the key on the finger when the offset is not wanted or
    // followWithOffset returns false.
    if (!isCanvasOffset || !followWithOffset(e.position)) followCentre(e.position);
}

void KeyDrag::OnPointerUp(PointerEventData&) {
    if (!playing() || SeqPlaced) return;
    letGo(true, false);
    SeqPlaced = false;
}

void KeyDrag::OnEndDrag(PointerEventData&) {
    // Cleared before the guard, so the flag does not stay set when play stops during a drag.
    isDraging = false;
    if (SeqPlaced || !playing()) return;
    setActive(TargetObj.get(), false);
}

void KeyDrag::bind(Binder<KeyDrag>& b) {
    bindItem(b);
    bindRest(b);
    b.field("isTrancsperancy", &KeyDrag::isTrancsperancy);
    bindEnlargement(b);
}
ZENTLE_COMPONENT(KeyDrag)

// ---- KeyDrop ----------------------------------------------------------------------------------

void KeyDrop::Awake() {
    gameController = findGameController();
    applyTransparency(*this, isTrancsperancy);
}

void KeyDrop::Start() {
    // Replaces the SetSibling value bound from the template whenever a level descriptor exists.
    if (auto* info = ModelInfo::Instance.get()) SetSibling = info->SiblingToFirst;
}

void KeyDrop::OnDrop(PointerEventData& e) {
    Object* dragged = e.pointerDrag.get();
    if (!dragged || isplaced) return;
    GameController* gc = gameController ? gameController.get() : findGameController();
    if (!gc || !gc->modelInfo) return;
    // While input is stopped the key never left its tray: a finger lifted over the lock does
    // not put it in.
    if (!gc->islvlPlaying) return;
    if (gc->modelInfo->leveltype == LevelType::Placing) {
        if (dragged->name == object().name) CollectingObj(*dragged);
        return;
    }
    int n = -1;
    if (!parseItemNumber(dragged->name, n)) return;  // not a numbered key: never next in turn
    sequence = n;
    // Outside Placing levels the name must match and it must be this key's turn: at sequenceTack
    // 2, key 2 enters lock 2 and the turn becomes 3, while key 3 is refused until then.
    if (dragged->name == object().name && sequence == gc->sequenceTack) {
        CollectingObj(*dragged);
        gc->sequenceTack += 1;
    }
}

void KeyDrop::CollectingObj(Object& item) {
    if (item.name != object().name) return;
    GameController* gc = gameController ? gameController.get() : findGameController();
    // From here on OnDrop turns away further keys.
    isplaced = true;
    auto* drag = item.get<KeyDrag>();
    CanvasGroup* group = drag && drag->canvasGroup ? drag->canvasGroup.get() : item.get<CanvasGroup>();
    mech::settleInPlace(item, object(), SetSibling, group, gc);
    tween::move(&item, object().position(), 0.5f).ease("spring");
    // The key vanishes into the lock.
    if (group) group->alpha = 0;
    setActive(childOf(levelOf(*this, gc), 6), true);
    // The wait leaves the key-in-lock picture in view before KeyRotate hides it again.
    Invoke("OnClick", 1.5f);
}

void KeyDrop::OnClick() {
    if (KeyRotate* r = KeyRotate::Instance.get()) r->OnClick();
    else Log::line("There is no KeyRotate in the level to open the lock.");
}

void KeyDrop::bind(Binder<KeyDrop>& b) {
    b.field("sequence", &KeyDrop::sequence)
        .field("isTrancsperancy", &KeyDrop::isTrancsperancy)
        .field("SetSibling", &KeyDrop::SetSibling)
        .field("image", &KeyDrop::image)
        .field("itemImage", &KeyDrop::itemImage)
        .field("key", &KeyDrop::key)
        .op("OnClick", &KeyDrop::OnClick);
}
ZENTLE_COMPONENT(KeyDrop)

// ---- KeyRotate --------------------------------------------------------------------------------

void KeyRotate::Awake() {
    Instance = this;
    if (!GameControl) GameControl = findGameController();
}

void KeyRotate::OnDestroy() {
    // Clears the shared handle only if it still points here, so destroying an old instance does
    // not drop a newer one.
    if (Instance.get() == this) Instance.reset();
}

Object* KeyRotate::level() const { return levelOf(*this, GameControl.get()); }

void KeyRotate::OnClick() {
    if (m_opened) return;
    m_opened = true;
    Object* lvl = level();
    setActive(childOf(lvl, 6), false);
    setActive(childOf(lvl, 5), true);
    Invoke("PanelClose", 0.5f);
    // Counted from this call: at 0.5 s the panel goes, at 0.75 s the items start to grow, at 1.5 s
    // LevelItemsPanelOpen runs, and at 1.75 s the growth ends.
    Invoke("LevelPanelOpenAnimation", 0.5f);
}

void KeyRotate::PanelClose() {
    Object* lvl = level();
    // Children 0 and 1, the items and their targets, are left alone; the opened lock shown by
    // OnClick is child 5 and goes too.
    for (size_t i = 2; i <= 6; ++i) setActive(childOf(lvl, i), false);
}

void KeyRotate::LevelPanelOpenAnimation() {
    if (Object* items = LevelItems.get()) tween::scale(items, Vec3{1, 1, 1}, 1.f).delay(0.25f).ease("spring");
    Invoke("LevelItemsPanelOpen", 1.f);
}

void KeyRotate::LevelItemsPanelOpen() {
    setActive(LevelReference.get(), true);
    GameController* gc = GameControl ? GameControl.get() : findGameController();
    ModelInfo* info = gc && gc->modelInfo ? gc->modelInfo.get() : ModelInfo::Instance.get();
    if (info) {
        info->isProgress = true;
        info->isscaling = true;
    }
    if (gc) gc->itemsAnimation();
}

void KeyRotate::SolvedLook() {
    // Makes a later OnClick do nothing, so the timed opening cannot run on top of this state.
    m_opened = true;
    PanelClose();
    // Set directly rather than tweened, because the static picture is drawn without letting any
    // time pass.
    if (Object* items = LevelItems.get()) items->setLocalScale({1, 1, 1});
    setActive(LevelReference.get(), true);
}

// The op names are looked up as text: levelpicture::arrangeSolved calls SolvedLook only if it is
// registered here, so renaming or dropping it would leave the lock panel in the static picture.
void KeyRotate::bind(Binder<KeyRotate>& b) {
    b.field("GameControl", &KeyRotate::GameControl)
        .field("LevelItems", &KeyRotate::LevelItems)
        .field("LevelReference", &KeyRotate::LevelReference)
        .op("OnClick", &KeyRotate::OnClick)
        .op("PanelClose", &KeyRotate::PanelClose)
        .op("LevelPanelOpenAnimation", &KeyRotate::LevelPanelOpenAnimation)
        .op("LevelItemsPanelOpen", &KeyRotate::LevelItemsPanelOpen)
        .op("SolvedLook", &KeyRotate::SolvedLook);
}
ZENTLE_COMPONENT(KeyRotate)

}  // namespace zentle
