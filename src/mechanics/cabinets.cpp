/*
 * Drives a cabinet level from the first drawer to the final view. ItemsAnimation grows the items
 * of a newly opened drawer and lists them for the idle nudge; a dragged item shows its silhouette,
 * and OnDrop on a matching place counts it. That count feeds CheckForDrawer, which leads after a
 * delay through StartCloseDrawer and CloseDrawer to the next OpenDrawer. The static currentIndex
 * and canInteract tie the three classes together: items and places look up their section by the
 * first and refuse input while the second is false.
 */
#include "mechanics/cabinets.h"
#include "mechanics/mechanics_common.h"

#include <algorithm>
#include <limits>

#include "level/game_controller.h"
#include "mechanics/drag_drop.h"
#include "services/sounds_manager.h"
#include "platform/random.h"
#include "platform/tween.h"
#include "platform/ui/image.h"

namespace zentle {

namespace {
Object* sectionOf(Object* root, int index) {
    return root && index >= 0 ? root->child(static_cast<size_t>(index)) : nullptr;
}
GameController* controllerOr(const Ref<GameController>& gc) { return gc ? gc.get() : findGameController(); }
}  // namespace

// ---- MultiDrawer ------------------------------------------------------------------------------

void MultiDrawer::Awake() {
    Instance = this;
    // The last placement of a level leaves this false, and mayTouch() would then refuse the items
    // of the next cabinet.
    canInteract = true;
    // Static state must not carry over from the previous cabinet level.
    currentIndex = 0;
    gamecontroller = findGameController();
    if (isBase) Invoke("baseItemAnim", 2.f);
}

Object* MultiDrawer::drawerAt(int index) const {
    return index >= 0 && index < drawerCount() ? drawers[size_t(index)].get() : nullptr;
}
Object* MultiDrawer::markerAt(int index) const {
    return index >= 0 && index < static_cast<int>(refPosition.size()) ? refPosition[size_t(index)].get() : nullptr;
}

// The base does not slide, so it is only counted as opened and its items grow in place. With 4
// entries, currentIndex becomes 3 and totalDrawerActive 1, which leaves three drawers to open.
void MultiDrawer::baseItemAnim() {
    totalDrawerActive += 1;
    currentIndex = drawerCount() - 1;
    ItemsAnimation(currentIndex);
}

void MultiDrawer::OpenFristDrawer() {
    // The template's trigger may fire again (a second tap): drawer 0 opens once.
    if (m_firstOpened) return;
    m_firstOpened = true;
    OpenDrawer(0);
}

// totalDrawerActive counts openings and does not drop when a drawer closes, so once it reaches
// drawerCount() a further call runs the final view instead. currentIndex changes before the slide
// starts, and input is free again at once, not when the tween ends. Without a body or marker there
// is nothing to slide, so the items grow directly and the level can still go on.
void MultiDrawer::OpenDrawer(int index) {
    if (totalDrawerActive < drawerCount()) {
        totalDrawerActive += 1;
        currentIndex = index;
        Object* body = drawerAt(index);
        Object* marker = markerAt(index);
        if (body && marker)
            tween::move(body, marker->position(), animationDuration).ease("spring").onComplete(this, "ItemsAnimation", index);
        else
            ItemsAnimation(index);
    } else {
        OpenAllDrawer();
    }
    canInteract = true;
}

void MultiDrawer::ItemsAnimation(int index) {
    // The delay follows the child's position, skipped children included: if child 1 is inactive,
    // child 2 still starts at 0.2 s.
    auto grow = [&](Object* holder, bool activeOnly) {
        if (!holder) return;
        const auto kids = holder->children();
        for (size_t k = 0; k < kids.size(); ++k) {
            Object* c = kids[k];
            if (activeOnly && !c->activeSelf()) continue;
            tween::scale(c, Vec3(1, 1, 1), 0.2f).delay(0.1f * float(k)).ease("spring");
            if (c->get<MultiDrawerItemDrag>()) DisplacedObjList.emplace_back(c);
        }
    };
    // In the drawer, inactive children are left alone; under the marker they are scaled as well.
    grow(drawerAt(index), true);
    grow(markerAt(index), false);
    // One nudge loop per level: the running loop picks up the new items from the list.
    if (!m_lastNudge.running()) startNudge();
}

void MultiDrawer::startNudge() {
    if (object().activeInHierarchy()) m_lastNudge = StartCoroutine(StartShakingObject());
}

// One pass of the nudge loop: wait, pick a loose item, animate it, then start the next pass. When
// the level is not playing or no loose item is left, the pass ends without a successor, and the
// next ItemsAnimation call starts the loop again.
Routine MultiDrawer::StartShakingObject() {
    co_await wait::seconds(float(Random::range(10, 14)));
    GameController* gc = controllerOr(gamecontroller);
    if (!gc || !gc->islvlPlaying) co_return;
    // Empty references have to go before the pick, because held() dereferences the entry it is
    // given.
    std::erase_if(DisplacedObjList, [](const Ref<Object>& o) { return !o; });
    if (DisplacedObjList.empty()) co_return;
    auto held = [](Object* o) {
        auto* d = o->get<MultiDrawerItemDrag>();
        return d && d->isDragging;
    };
    // One finger: at most one item is held, so a free one is found unless it is the only entry.
    shakeObject.reset();
    isShaked = false;
    if (!(DisplacedObjList.size() == 1 && held(DisplacedObjList[0].get()))) {
        // Picks are repeated until one is not held; the test above rules out the single held
        // entry, with which this loop would not end.
        while (!isShaked) {
            Object* o = DisplacedObjList[size_t(Random::range(0, int(DisplacedObjList.size()) - 1))].get();
            if (!held(o)) {
                shakeObject = o;
                isShaked = true;
            }
        }
    }
    if (Object* o = shakeObject.get()) {
        // The item grows until 0.5 s, is punched sideways from 0.5 to 1.5 s and shrinks back from
        // 1.2 to 1.7 s, so the last two overlap.
        tween::scale(o, Vec3(1.2f, 1.2f, 1.2f), 0.5f).ease("easeOutBounce");
        tween::punchPosition(o, Vec3(40, 0, 0), 1.f).delay(0.5f);
        tween::scale(o, Vec3(1, 1, 1), 0.5f).delay(1.2f).ease("linear");
    }
    startNudge();
}

// itemCount holds a quota per drawer, while the controller's count runs over the whole level, so
// previousCount carries the sum of the quotas already met. With a base and quotas 3, 4, 2, the
// base (index 2) is done at 2, drawer 0 at 5 and drawer 1 at 9.
void MultiDrawer::CheckForDrawer() {
    GameController* gc = controllerOr(gamecontroller);
    if (!gc || currentIndex < 0 || currentIndex >= static_cast<int>(itemCount.size())) return;
    const int target = previousCount + itemCount[size_t(currentIndex)];
    if (gc->Objcount != target) return;
    // Moved on before the delay: a repeated call with the same count then misses the next target,
    // provided the next quota is above zero.
    previousCount = target;
    canInteract = false;
    Invoke("StartCloseDrawer", 1.f);
}

void MultiDrawer::StartCloseDrawer() {
    // The base has no drawer to shut, and its index is the last, so index + 1 would lead past the
    // end. Play goes on with drawer 0 instead, and later calls take the ordinary path.
    if (isBase && !isBaseDone) {
        isBaseDone = true;
        OpenDrawer(0);
    } else {
        CloseDrawer(currentIndex);
    }
}

void MultiDrawer::CloseDrawer(int index) {
    if (drawerCount() == 1) CloseSingleDrawer();
    // Once all drawers have been opened the current one stays open; without this return,
    // OpenDrawer would start the final view here.
    if (totalDrawerActive >= drawerCount()) return;
    // The next drawer opens while the old one slides shut. The old one is addressed by index,
    // since currentIndex already names the new one.
    OpenDrawer(index + 1);
    if (Object* closed = closeReference.get())
        if (Object* body = drawerAt(index))
            tween::move(body, closed->position(), animationDuration).ease("easeInQuad");
}

void MultiDrawer::CloseSingleDrawer() {
    if (Object* closed = closeReference.get())
        if (Object* body = drawerAt(0)) tween::move(body, closed->position(), animationDuration).ease("easeInQuad");
}

void MultiDrawer::OpenAllDrawer() {
    if (m_lastNudge) StopCoroutine(m_lastNudge);
    // The drawer still open and the base are left where they are.
    const int end = isBase ? drawerCount() - 2 : drawerCount() - 1;
    // With 4 entries, drawers 0 to 2 slide out, or just 0 and 1 when the last entry is a base.
    for (int i = 0; i < end; ++i) AnimateDrawers(i);
}

void MultiDrawer::AnimateDrawers(int index) {
    if (totalDrawerActive < drawerCount()) return;
    Object* body = drawerAt(index);
    Object* marker = markerAt(index);
    if (!body || !marker) return;
    // Starts are staggered by a quarter of the duration: at 1 s, drawer 2 begins after 0.5 s. No
    // completion call is attached, so items are not grown or listed a second time.
    tween::move(body, marker->position(), animationDuration)
        .delay(animationDuration * 0.25f * float(index))
        .ease("spring");
}

// Invoke and onComplete above refer to baseItemAnim, StartCloseDrawer and ItemsAnimation by
// string, so those op names must stay in step with the strings.
void MultiDrawer::bind(Binder<MultiDrawer>& b) {
    b.field("isBase", &MultiDrawer::isBase)
        .field("drawers", &MultiDrawer::drawers)
        .field("refPosition", &MultiDrawer::refPosition)
        .field("itemCount", &MultiDrawer::itemCount)
        .field("closeReference", &MultiDrawer::closeReference)
        .field("animationDuration", &MultiDrawer::animationDuration)
        .op("OpenFristDrawer", &MultiDrawer::OpenFristDrawer)
        .op("OpenDrawer", &MultiDrawer::OpenDrawer)
        .op("ItemsAnimation", &MultiDrawer::ItemsAnimation)
        .op("CloseDrawer", &MultiDrawer::CloseDrawer)
        .op("CloseSingleDrawer", &MultiDrawer::CloseSingleDrawer)
        .op("StartCloseDrawer", &MultiDrawer::StartCloseDrawer)
        .op("CheckForDrawer", &MultiDrawer::CheckForDrawer)
        .op("OpenAllDrawer", &MultiDrawer::OpenAllDrawer)
        .op("AnimateDrawers", &MultiDrawer::AnimateDrawers)
        .op("baseItemAnim", &MultiDrawer::baseItemAnim);
}
ZENTLE_COMPONENT(MultiDrawer)

// ---- MultiDrawerItemDrag ----------------------------------------------------------------------

void MultiDrawerItemDrag::Awake() {
    setUpItem();
    const std::string& n = object().name;
    if (!n.empty() && n[0] == 'T') parentIndex = 0;
    else if (!n.empty() && n[0] == 'B') parentIndex = 1;
}

bool MultiDrawerItemDrag::mayTouch() const { return MultiDrawer::canInteract && playing(); }

void MultiDrawerItemDrag::OnPointerDown(PointerEventData&) {
    if (!mayTouch()) return;
    GameController* gc = controller();
    Object& item = object();
    isDragging = true;
    mech::pickSound();
    pickUp(0.75f, {1.1f, 1.1f, 1.1f}, false, false);
    // Cleared first, so that an item without a silhouette in the current section does not show one
    // from an earlier touch.
    Obj.reset();
    // Places and items already placed can share this name and section; the silhouette is told
    // apart by having neither a drop nor a drag component.
    if (Object* section = sectionOf(gc->ChildReference.get(), MultiDrawer::currentIndex))
        for (Object* c : section->children())
            if (c != &item && c->name == item.name && !c->get<MultiDrawerItemDrop>() && !c->get<MultiDrawerItemDrag>()) {
                Obj = c;
                break;
            }
    item.setLocalEulerAngles(Default_angle);
    if (Object* parent = item.parent())
        if (Object* grand = parent->parent()) moveUnder(*grand);
}

namespace {
// Keeps filled slots, and children that are no slots, from being enlarged.
bool freeSlot(Object& slot) {
    auto* drop = slot.get<MultiDrawerItemDrop>();
    return drop && !drop->hasPlaced;
}
}  // namespace

void MultiDrawerItemDrag::OnBeginDrag(PointerEventData&) {
    if (!mayTouch()) return;
    if (Object* target = Obj.get())
        mech::SlotEnlargement{closestElement, originalSize, scaledUpSize, scaledUpXSize, scaledUpYSize}.show(object(), *target, freeSlot, true);
}

void MultiDrawerItemDrag::ScaleUpClosestElement() {
    if (Object* target = Obj.get())
        mech::SlotEnlargement{closestElement, originalSize, scaledUpSize, scaledUpXSize, scaledUpYSize}.nearest(object(), *target, freeSlot);
}

void MultiDrawerItemDrag::OnDrag(PointerEventData& e) {
    if (!mayTouch()) return;
    followCentre(e.position);
    // A silhouette without children has no slots to choose between, so nothing needs updating as
    // the item moves.
    if (Obj && Obj->childCount() > 0) ScaleUpClosestElement();
}

void MultiDrawerItemDrag::OnEndDrag(PointerEventData&) {
    if (!mayTouch()) return;
    putSilhouetteAway();
}

// Reached from OnEndDrag and from OnDrop. A second call does no harm: closestElement is empty by
// then, and hiding or resetting the scale again changes nothing.
void MultiDrawerItemDrag::putSilhouetteAway() {
    Object* target = Obj.get();
    if (!target) return;
    target->setActive(false);
    if (target->childCount() == 0) {
        target->setLocalScale({1, 1, 1});
    } else {
        if (Object* c = closestElement.get()) c->setLocalScale(originalSize);
        closestElement.reset();
    }
}

// Unlike the other handlers this one does not ask canInteract, so an item held when input pauses
// is still let go and no longer counts as dragged.
void MultiDrawerItemDrag::OnPointerUp(PointerEventData&) {
    if (!playing()) return;
    GameController* gc = controller();
    isDragging = false;
    letGo(true, true);
    if (!isDrop)
        if (Object* loose = sectionOf(gc->LevelReference.get(), MultiDrawer::currentIndex)) moveUnder(*loose);
}

void MultiDrawerItemDrag::bind(Binder<MultiDrawerItemDrag>& b) {
    bindItem(b);
    bindRest(b);
    b.field("isTrancsperancy", &MultiDrawerItemDrag::isTrancsperancy)
        .field("basePiece", &MultiDrawerItemDrag::basePiece);
    bindEnlargement(b);
}
ZENTLE_COMPONENT(MultiDrawerItemDrag)

// ---- MultiDrawerItemDrop ----------------------------------------------------------------------

void MultiDrawerItemDrop::OnEnable() { mech::takeItemRoot(gameController, ref_Obj, m_refTaken); }

void MultiDrawerItemDrop::OnDrop(PointerEventData& e) {
    Object* item = e.pointerDrag.get();
    if (!item || hasPlaced || item->name != object().name) return;
    auto* drag = item->get<MultiDrawerItemDrag>();
    GameController* gc = controllerOr(gameController);
    // While input is paused or stopped the item never left its place: it is not collected.
    if (!drag || !gc || !gc->islvlPlaying || !MultiDrawer::canInteract) return;
    // An item is counted once; a second entry in Taken would end the level one item early.
    if (drag->isDrop) return;
    drag->isDrop = true;
    if (!ref_Obj) ref_Obj = gc->ChildReference.get();
    if (Object* section = sectionOf(ref_Obj.get(), MultiDrawer::currentIndex)) item->setParent(section, true);
    mech::putInto(*item, drag->canvasGroup.get(), object(), 0.8f, std::nullopt);

    MultiDrawer* cabinet = MultiDrawer::Instance.get();
    // A placed item must leave the list, or the nudge could pick it and move it off its place.
    if (cabinet) std::erase_if(cabinet->DisplacedObjList, [&](const Ref<Object>& o) { return !o || o.get() == item; });
    gc->Taken.push_back(item->name);
    // A disabled item hears no end of its drag: its silhouette is put away here.
    drag->putSilhouetteAway();
    drag->setEnabled(false);
    if (drag->canvasGroup) drag->canvasGroup->blocksRaycasts = false;
    if (auto* img = get<Image>()) img->raycastTarget = false;
    hasPlaced = true;

    const int n = static_cast<int>(gc->Taken.size());
    // The last placement stops play at once but holds back the count: the final view starts after
    // 1 s and OnComplete reports the full number at 1.5 s. CheckForDrawer is not called, so no
    // drawer closes in between.
    if (n == gc->TotalObj) {
        gc->islvlPlaying = false;
        MultiDrawer::canInteract = false;
        Invoke("CloseDrawer", 1.f);
        Invoke("OnComplete", 1.5f);
    } else {
        // The count is written first because CheckForDrawer compares the controller's Objcount
        // with the drawer's target.
        gc->SetObjs(n);
        if (cabinet) cabinet->CheckForDrawer();
    }
}

// Despite the name this slides drawers out; AnimateDrawers lets them move because every opening
// has been counted by then.
void MultiDrawerItemDrop::CloseDrawer() {
    if (MultiDrawer* cabinet = MultiDrawer::Instance.get()) cabinet->OpenAllDrawer();
}

void MultiDrawerItemDrop::OnComplete() {
    if (GameController* gc = controllerOr(gameController)) gc->SetObjs(static_cast<int>(gc->Taken.size()));
}

void MultiDrawerItemDrop::bind(Binder<MultiDrawerItemDrop>& b) {
    b.field("isTrancsperancy", &MultiDrawerItemDrop::isTrancsperancy)
        .field("ref_Obj", &MultiDrawerItemDrop::ref_Obj)
        .op("CloseDrawer", &MultiDrawerItemDrop::CloseDrawer)
        .op("OnComplete", &MultiDrawerItemDrop::OnComplete);
}
ZENTLE_COMPONENT(MultiDrawerItemDrop)

}  // namespace zentle
