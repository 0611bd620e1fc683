/*
 * Handles the drag and drop events of the sorting levels, in pairs of a draggable item and a
 * receiver. The item classes lift, follow the finger and let go, while the receivers decide in
 * OnDrop whether the item fits, then move, reparent or rename it. Object names carry much of the
 * state: "Placed", "Completed", "Uncompleted" and "Empty" are markers that later events test.
 * Progress goes to the shared GameController through SetObjs, and taking an item out again must
 * undo what its drop counted. The drop runs before the end of the drag, so OnEndDrag can rely on
 * the flags that OnDrop has set.
 */
#include "mechanics/sorting.h"
#include "mechanics/mechanics_common.h"

#include <algorithm>
#include <cmath>

#include "level/game_controller.h"
#include "level/model_info.h"
#include "mechanics/drag_drop.h"
#include "services/sounds_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace zentle {

namespace {

using mech::dropSound;
using mech::pickSound;

// Falls back to a fresh search when the reference cached in Awake is empty. The result can still
// be null, so callers test it.
GameController* controllerOf(const Ref<GameController>& gc) { return gc ? gc.get() : findGameController(); }

// Pixels below half opacity let touches through.
void seeThrough(Object& o, bool on) {
    // Off means the image is left as it is; an earlier threshold is not reset.
    if (!on) return;
    if (auto* img = o.get<Image>()) img->alphaHitTestMinimumThreshold = 0.5f;
}

// The z component of the rotation quaternion of Euler angles applied z, then x, then y.
Vec3 quaternionXyz(Vec3 euler) {
    // Works on half angles and leaves out the w component. Euler angles (0, 0, 90) give cz = sz =
    // 0.707 with both other sines 0, so the result is (0, 0, 0.707).
    const float hx = euler.x * kDeg2Rad / 2, hy = euler.y * kDeg2Rad / 2, hz = euler.z * kDeg2Rad / 2;
    const float cx = std::cos(hx), sx = std::sin(hx), cy = std::cos(hy), sy = std::sin(hy), cz = std::cos(hz),
                sz = std::sin(hz);
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz};
}

// Depth is ignored: only x and y count towards the distance.
float worldDistance(const Object& a, const Object& b) { return Vec2::distance(a.position().xy(), b.position().xy()); }

}  // namespace

// ---- DragSorting --------------------------------------------------------------------------------

void DragSorting::Awake() {
    setUpItem();
    // Must be read before the first drop, because DropSorting::OnDrop makes the item the first
    // sibling and its original index would be lost. OnPointerDown needs that index to find the
    // item's name.
    SiblingIndex = object().siblingIndex();
    seeThrough(object(), isTrancsperancy);
}

// Lifts the item; if it was sorted, it also undoes the sorting by restoring the name and removing
// one entry from Taken. A loose item is done after the pick-up.
void DragSorting::OnPointerDown(PointerEventData& e) {
    if (!playing()) return;
    Object& item = object();
    pickSound();
    grabAt(e.position);
    pickUp(0.75f, {1.1f, 1.1f, 1.1f});
    if (item.name != "Placed") return;
    // Sorted before: it leaves its area and takes its own name back from the item root.
    GameController* gc = controller();
    Object* root = gc ? gc->ChildReference.get() : nullptr;
    // Two indexes lead to the name: the parent's current sibling index picks the group, the item's
    // index from Awake picks the child. An item that began as child 3 of a parent at index 1 reads
    // root child 1, then its child 3.
    Object* group = root && item.parent() ? root->child(static_cast<size_t>(item.parent()->siblingIndex())) : nullptr;
    Object* bearer = group ? group->child(static_cast<size_t>(SiblingIndex)) : nullptr;
    if (!bearer) {
        Log::line("Sorted item \"" + item.path() + "\" finds no object bearing its name; it stays sorted.");
        return;
    }
    // The name has to be restored first, since Taken lists items by their own names and not as
    // "Placed". A bearer was reached through gc, so gc is not null from here on.
    item.name = bearer->name;
    auto it = std::find(gc->Taken.begin(), gc->Taken.end(), item.name);
    // Removes a single entry, so with {"A", "A"} in Taken the other "A" stays counted.
    if (it != gc->Taken.end()) gc->Taken.erase(it);
    gc->SetObjs(static_cast<int>(gc->Taken.size()));
}

void DragSorting::OnBeginDrag(PointerEventData&) {
    if (playing()) isdragging = true;
}

void DragSorting::OnDrag(PointerEventData& e) {
    if (playing()) followWithOffset(e.position);
}

// Cleared even when play has stopped, so the flag cannot stay set after a drag that play ended
// under.
void DragSorting::OnEndDrag(PointerEventData&) { isdragging = false; }

void DragSorting::OnPointerUp(PointerEventData&) {
    if (playing()) letGo(true, false);
}

void DragSorting::OnDrop(PointerEventData& e) {
    // Loose items ignore drops, and so does an item that is itself the one being dropped.
    if (object().name != "Placed" || e.pointerDrag.get() == &object()) return;
    if (DropSorting* area = m_area.get()) area->OnDrop(e);
}

void DragSorting::bind(Binder<DragSorting>& b) {
    bindItem(b);
    bindRest(b);
    b.field("isTrancsperancy", &DragSorting::isTrancsperancy);
}
ZENTLE_COMPONENT(DragSorting)

// ---- DropSorting --------------------------------------------------------------------------------

void DropSorting::Awake() {
    gameController = findGameController();
    seeThrough(object(), isTrancsperancy);
}

// Accepts an item only if its name equals the area's. An item already named "Placed" therefore
// does not match an area with an ordinary name and is not counted twice.
void DropSorting::OnDrop(PointerEventData& e) {
    Object* item = e.pointerDrag.get();
    if (!item || item->name != object().name) return;
    dropSound();
    item->setEulerAngles(object().eulerAngles());
    // Changes the item's sibling index, which is why DragSorting keeps the one from Awake.
    item->setAsFirstSibling();
    auto* drag = item->get<DragSorting>();
    if (drag && drag->canvasGroup) {
        drag->canvasGroup->alpha = 1;
        // The sorted item must catch touches again: pressing it takes it out, and drops landing on
        // it are passed on to this area.
        drag->canvasGroup->blocksRaycasts = true;
    }
    tween::move(item, object().position(), 0.5f).ease("spring");
    mech::uncoverPlaced(*item, object().position());
    GameController* gc = controllerOf(gameController);
    // The own name has to enter Taken before the next line overwrites it; OnPointerDown searches
    // for exactly this entry.
    if (gc) gc->Taken.push_back(item->name);
    item->name = "Placed";
    if (drag) drag->m_area = this;
    // The count is the size of the list after the push: with four items sorted before, this
    // reports 5.
    if (gc) gc->SetObjs(static_cast<int>(gc->Taken.size()));
}

void DropSorting::bind(Binder<DropSorting>& b) { b.field("isTrancsperancy", &DropSorting::isTrancsperancy); }
ZENTLE_COMPONENT(DropSorting)

// ---- Same-item rows -----------------------------------------------------------------------------

namespace SameItemSort {

void ItemDrag::Awake() {
    setUpItem();
    // A container set by the level file wins; the search by name only fills an empty reference.
    if (!itemContainer && Engine::current()) itemContainer = Engine::get().find("Item Container");
}

void ItemDrag::OnBeginDrag(PointerEventData& e) {
    Object& item = object();
    pickSound();
    grabAt(e.position);
    pickUp(0.75f, {1.1f, 1.1f, item.localScale().z}, false, false);
    Object* row = item.parent();
    // isPlaced says that a slot is occupied and ends as soon as the drag begins. itemPlaced says
    // that the item belongs to the row and ends only in OnDrag, once it is far enough away. The
    // item is still a child of the row here, so placedindex finds its slot among its siblings.
    if (isPlaced) {
        isPlaced = false;
        if (Object* slot = row ? row->child(static_cast<size_t>(placedindex)) : nullptr)
            if (auto* drop = slot->get<ItemDrop>()) drop->isDrop = false;
    }
    // The row's name records that it was counted. Renaming it along with the decrement keeps the
    // next item lifted from the same row from lowering the count again.
    if (row && row->name == "Completed") {
        row->name = "Uncompleted";
        if (GameController* gc = controller()) gc->SetObjs(gc->Objcount - 1);
    }
}

void ItemDrag::OnDrag(PointerEventData& e) {
    Object& item = object();
    followWithOffset(e.position);
    itemParent = item.parent();
    Object* parent = itemParent.get();
    // The distance is taken from the parent's position, not from the slot: at 25 units the item
    // still belongs to the row, at 26 it moves to the loose items.
    if (itemPlaced && parent && worldDistance(item, *parent) > 25) {
        if (Object* loose = itemContainer.get()) item.setParent(loose, true);
        itemPlaced = false;
    }
}

void ItemDrag::OnEndDrag(PointerEventData&) {
    object().setLocalScale({1, 1, object().localScale().z});
    setLook(1, true);
    // A drop into a slot has already set itemPlaced by now, so only an item that found no slot is
    // put to rest here.
    if (!itemPlaced) restOnCanvas();
}

void ItemDrag::bind(Binder<ItemDrag>& b) {
    bindItem(b);
    b.field("itemContainer", &ItemDrag::itemContainer).field("bottomOffset", &ItemDrag::bottomOffset);
}

void ItemDrop::Awake() { gameController = findGameController(); }

void ItemDrop::OnDrop(PointerEventData& e) {
    Object* item = e.pointerDrag.get();
    auto* drag = item ? item->get<ItemDrag>() : nullptr;
    // A free slot takes an item of any name; whether the names agree is only checked once the row
    // is full.
    if (!drag || isDrop) return;
    Object* row = object().parent();
    if (!row) return;
    dropSound();
    isDrop = true;
    item->setParent(row, true);
    // Appending the item keeps the slots at the front with unchanged indexes. Both placedindex and
    // AreSame depend on that order.
    item->setAsLastSibling();
    tween::move(item, object().position(), 0.5f).ease("spring");
    object().name = item->name;
    drag->itemPlaced = true;
    drag->isPlaced = true;
    drag->placedindex = object().siblingIndex();
    // Slots count as children too: with 3 slots and totalChild_Place 6, the row is full when the
    // third item joins.
    if (int(row->childCount()) >= totalChild_Place && AreSame()) {
        if (GameController* gc = controllerOf(gameController)) gc->SetObjs(gc->Objcount + 1);
        row->name = "Completed";
    }
}

// Compares the children behind the slots with the first of them. With totalPlaces 3 and
// totalChild_Place 6 it looks at children 3, 4 and 5; the first one matches itself, so three equal
// names give 3 and pass, while A, A, B gives 2 and fails.
bool ItemDrop::AreSame() const {
    if (totalPlaces >= totalChild_Place) return false;
    Object* row = object().parent();
    Object* first = row ? row->child(static_cast<size_t>(totalPlaces)) : nullptr;
    if (!first) return false;
    int alike = 0;
    for (int i = totalPlaces; i < totalChild_Place; ++i)
        if (Object* c = row->child(static_cast<size_t>(i)); c && c->name == first->name) ++alike;
    return alike >= totalPlaces;
}

void ItemDrop::bind(Binder<ItemDrop>& b) {
    b.field("totalChild_Place", &ItemDrop::totalChild_Place).field("totalPlaces", &ItemDrop::totalPlaces);
}

}  // namespace SameItemSort

// The dotted names are what level files call these two.
static const TypeInfo& kRowItemType = Registry::registerType<SameItemSort::ItemDrag>("SameItemSort.ItemDrag");
static const TypeInfo& kRowSlotType = Registry::registerType<SameItemSort::ItemDrop>("SameItemSort.ItemDrop");

// ---- Kind containers ----------------------------------------------------------------------------

namespace {
// Beyond this distance from its container a dragged item leaves it.
constexpr float kLeaveDistance = 165;
}  // namespace

// The two casts only mark the registration references as used; they do nothing at run time.
void ItemDrag::Awake() {
    (void)kRowItemType;
    (void)kRowSlotType;
    setUpItem();
}

// No grab offset is recorded, because OnDrag centres the item on the finger.
void ItemDrag::OnBeginDrag(PointerEventData&) {
    pickSound();
    pickUp(0.5f, {1.1f, 1.1f, object().localScale().z}, false, false);
}

void ItemDrag::OnDrag(PointerEventData& e) {
    Object& it = object();
    container = it.parent();
    followCentre(e.position);
    Object* box = container.get();
    // An item that is not in a container only follows the finger. One that is stays a child up to
    // and including the leave distance, so a short drag changes no count.
    if (!itemPlaced || !box || worldDistance(*box, it) <= kLeaveDistance) return;
    // A full container (counted when it filled) gives its count back with its first item out; its
    // last item out makes it an empty one again (both at once for a container of one).
    if (auto* drop = box->get<ContainerDrop>(); drop && int(box->childCount()) == drop->ChildCount)
        if (GameController* gc = controller()) gc->SetObjs(gc->Objcount - 1);
    // The item is still a child at this point, so a count of 1 means it is the last one. The name
    // "Empty" lets ContainerDrop::OnDrop give the box a new kind.
    if (box->childCount() == 1) box->name = "Empty";
    GameController* gc = controller();
    if (Object* level = gc ? gc->CurrentLevel.get() : nullptr) moveUnder(*level);
    // Without this no container would take the item again, as OnDrop refuses items still marked as
    // placed.
    itemPlaced = false;
}

void ItemDrag::OnEndDrag(PointerEventData&) {
    object().setLocalScale({1, 1, object().localScale().z});
    setLook(1, true);
    if (!itemPlaced) restOnCanvas();
}

void ItemDrag::bind(Binder<ItemDrag>& b) { bindItem(b); }
ZENTLE_COMPONENT(ItemDrag)

void ContainerDrop::Awake() { gameController = findGameController(); }

void ContainerDrop::OnDrop(PointerEventData& e) {
    Object* dropped = e.pointerDrag.get();
    auto* drag = dropped ? dropped->get<ItemDrag>() : nullptr;
    if (!drag) return;
    item = dropped;
    itemDrag = drag;
    Object& box = object();
    // Measured before any reparenting, and strictly: with a boundary of 150, a distance of 149 is
    // near and 150 is not.
    const bool near = worldDistance(box, *dropped) < float(boundary);
    auto putIn = [&] {
        dropSound();
        drag->itemPlaced = true;
        dropped->setParent(&box, true);
    };
    if (box.name == dropped->name) {
        if (near && !drag->itemPlaced) {
            // The children are counted after the item has joined, so with ChildCount 4 the fourth
            // item raises the count.
            putIn();
            if (int(box.childCount()) == ChildCount)
                if (GameController* gc = controllerOf(gameController)) gc->SetObjs(gc->Objcount + 1);
        }
    } else if (box.name == "Empty") {
        if (near && !drag->itemPlaced) {
            box.name = dropped->name;
            putIn();
        }
    }
    // An item that never got beyond the leave distance is still marked as placed, so dropping it
    // back causes neither a second count nor a shake.
    if (!drag->itemPlaced) tween::shakePosition(&box, {25, 0, 0}, 0.25f);
}

void ContainerDrop::bind(Binder<ContainerDrop>& b) {
    b.field("boundary", &ContainerDrop::boundary).field("ChildCount", &ContainerDrop::ChildCount);
}
ZENTLE_COMPONENT(ContainerDrop)

// ---- Garbage bins -------------------------------------------------------------------------------

void GarbageDrag::Awake() { setUpItem(); }

void GarbageDrag::OnPointerDown(PointerEventData& e) {
    if (!playing()) return;
    pickSound();
    // Records where the finger holds the piece; OnDrag follows with that offset.
    grabAt(e.position);
    // It keeps its drawing order and its angle.
    pickUp(0.75f, {1.1f, 1.1f, 1.1f}, false, false);
}

void GarbageDrag::OnBeginDrag(PointerEventData&) {
    if (playing()) setLook(0.75f, false);
}

void GarbageDrag::OnDrag(PointerEventData& e) {
    if (playing()) followWithOffset(e.position);
}

void GarbageDrag::OnEndDrag(PointerEventData&) {
    if (playing()) setLook(1, true);
}

void GarbageDrag::OnPointerUp(PointerEventData&) {
    if (playing()) letGo(true, false);
}

void GarbageDrag::bind(Binder<GarbageDrag>& b) {
    bindItem(b);
    bindRest(b);
}
ZENTLE_COMPONENT(GarbageDrag)

void GarbageDrop::Awake() { gameController = findGameController(); }

// Shakes a piece of another name and swallows one of its own. Swallowed pieces stay as children of
// the bin, and their number shows when it is full.
void GarbageDrop::OnDrop(PointerEventData& e) {
    Object* piece = e.pointerDrag.get();
    if (!piece) return;
    // Already binned here (picked up again while it shrank): counting it twice would overshoot.
    if (piece->parent() == &object()) return;
    if (piece->name != object().name) {
        // The shake takes quaternion components, not degrees, as its base. They lie between -1 and
        // 1, so a piece turned by 90 about z shakes by about 10.7 and an upright one by 10.
        const Vec3 q = quaternionXyz(piece->localEulerAngles());
        tween::shakeRotation(piece, {q.x, q.y, q.z + 10}, 0.25f);
        return;
    }
    tween::scale(piece, Vec3{0, 0, 0}, 0.5f).ease("linear");
    piece->setParent(&object(), true);
    // Equality makes the bin count once, when the child that fills it arrives: with Totalchilds 3,
    // at the third.
    if (int(object().childCount()) == Totalchilds)
        if (GameController* gc = controllerOf(gameController)) gc->SetObjs(gc->Objcount + 1);
}

void GarbageDrop::bind(Binder<GarbageDrop>& b) { b.field("Totalchilds", &GarbageDrop::Totalchilds); }
ZENTLE_COMPONENT(GarbageDrop)

// ---- Suitcase -----------------------------------------------------------------------------------

void SuitCase::Awake() { gameController = findGameController(); }

void SuitCase::RemoveLid() {
    if (Object* lid = Lid.get()) lid->setActive(false);
    GameController* gc = controllerOf(gameController);
    // With the flag set the intro's pop-in runs now, even in a template that has it off.
    if (gc && gc->modelInfo) gc->modelInfo->isscaling = true;
    // The flag above is set before this delayed call, so the intro already finds it when it starts
    // half a second later.
    Invoke("AnimE", 0.5f);
}

void SuitCase::AnimE() {
    if (GameController* gc = controllerOf(gameController)) gc->itemsAnimation();
}

void SuitCase::bind(Binder<SuitCase>& b) {
    b.field("Lid", &SuitCase::Lid).op("RemoveLid", &SuitCase::RemoveLid).op("AnimE", &SuitCase::AnimE);
}
ZENTLE_COMPONENT(SuitCase)

}  // namespace zentle
