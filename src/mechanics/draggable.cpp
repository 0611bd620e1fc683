/*
 * Carries the handling that draggable items share, and the mech helpers with which places receive
 * them. setUpItem has to run first, as it finds the canvas group, the canvas and the rest angle
 * that the other methods rely on. A press then goes through pickUp, a drag through
 * followWithOffset or followCentre, and a release through letGo. On the receiving side,
 * settleInPlace and putInto fit an item to its place, while SlotEnlargement makes small targets
 * easier to see.
 */
#include "mechanics/draggable.h"

#include <algorithm>
#include <limits>

#include "level/game_controller.h"
#include "mechanics/drag_drop.h"
#include "mechanics/mechanics_common.h"
#include "platform/tween.h"
#include "platform/ui/canvas.h"

namespace zentle {

namespace {
// In the units of the target's rect; a target counts as small when either side is at or below
// this.
constexpr float kSmallTarget = 150;
}

// Adds a canvas group when the item has none, so setLook has something to act on. Without a Canvas
// above the item canvasRect stays unset, and both followWithOffset and restOnCanvas then do
// nothing.
void DraggableItem::setUpItem() {
    if (!canvasGroup) canvasGroup = get<CanvasGroup>();
    if (!canvasGroup) canvasGroup = object().add<CanvasGroup>();
    gameController = findGameController();
    objectRect = &object();
    if (auto* canvas = object().findInParent<Canvas>()) canvasRect = &canvas->object();
    takeRestAngle();
}

void DraggableItem::takeRestAngle() { Default_angle = isrotaion ? Vec3{0, 0, 0} : object().localEulerAngles(); }

// Falls back to a fresh search when the controller was not there at setup.
GameController* DraggableItem::controller() const { return gameController ? gameController.get() : findGameController(); }

bool DraggableItem::playing() const {
    const GameController* gc = controller();
    return gc && gc->islvlPlaying;
}

void DraggableItem::setLook(float alpha, bool hits) {
    if (CanvasGroup* g = canvasGroup.get()) {
        g->alpha = alpha;
        g->blocksRaycasts = hits;
    }
}

// Hits are turned off so that the pointer reaches what lies beneath the lifted item.
void DraggableItem::pickUp(float alpha, Vec3 scale, bool raise, bool upright) {
    setLook(alpha, false);
    object().setLocalScale(scale);
    if (raise) object().setAsLastSibling();
    if (upright) object().setLocalEulerAngles(Default_angle);
}

// Kept in the item's own space; an item without a rect is held at its origin.
void DraggableItem::grabAt(Vec2 pointer) { pointerOffset = object().rect() ? object().rect()->worldToLocal(pointer) : Vec2{0, 0}; }

// Returns false without moving the item when there is no canvas or no point on it, so the caller
// can follow in another way.
bool DraggableItem::followWithOffset(Vec2 pointer) {
    Object* canvas = canvasRect.get();
    const auto at = canvas ? mech::clampedCanvasPoint(*canvas, object(), pointer, pointerOffset) : std::nullopt;
    if (!at) return false;
    // Set as a canvas position, so that it holds whatever holds the item (a row, a shelf slot).
    const Vec3 world = canvas->localToWorld().transformPoint({at->x, at->y, 0});
    // The item's depth is kept; only x and y follow the finger.
    object().setPosition({world.x, world.y, object().position().z});
    return true;
}

void DraggableItem::followCentre(Vec2 pointer, bool belowBar) { mech::followFinger(object(), pointer, belowBar); }

void DraggableItem::letGo(bool tilt, bool tweenScale) {
    if (tilt) {
        // The sign flips at each tilted release, so the item leans to alternate sides: with z at 1
        // it becomes -1 and the item rests at its rest angle minus 10 degrees.
        z = -z;
        object().setLocalEulerAngles({Default_angle.x, Default_angle.y, Default_angle.z + 10.0f * static_cast<float>(z)});
    }
    setLook(1, true);
    if (tweenScale) tween::scale(&object(), Vec3{1, 1, 1}, 0.5f).ease("easeOutExpo");
    else object().setLocalScale({1, 1, 1});
    // It rests where it was let go: never partly off the screen, where a player may lose it.
    if (tilt) restOnCanvas();
}

// Moves the item by the smallest step that brings its bounds inside the canvas. All four corners
// are compared because a tilted item's outermost points can be any of them.
void DraggableItem::restOnCanvas() {
    Object* canvas = canvasRect.get();
    if (!canvas || !canvas->rect() || !object().rect() || canvas == &object()) return;
    auto bounds = [](const Object& o, float& x0, float& y0, float& x1, float& y1) {
        Vec3 c[4];
        o.rect()->worldCorners(c);
        x0 = x1 = c[0].x, y0 = y1 = c[0].y;
        for (const Vec3& p : c) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    };
    float ix0, iy0, ix1, iy1, cx0, cy0, cx1, cy1;
    bounds(object(), ix0, iy0, ix1, iy1);
    bounds(*canvas, cx0, cy0, cx1, cy1);
    auto shift = [](float lo, float hi, float min, float max) {
        // Written as a negated test so that a NaN size also ends here. On a canvas from 0 to 1000,
        // an item from -20 to 80 moves by 20 and one from 930 to 1030 by -30.
        if (!(hi - lo <= max - min)) return 0.f;  // larger than the canvas (or not a number)
        return lo < min ? min - lo : hi > max ? max - hi : 0.f;
    };
    const float dx = shift(ix0, ix1, cx0, cx1), dy = shift(iy0, iy1, cy0, cy1);
    if (dx == 0 && dy == 0) return;
    const Vec3 p = object().position();
    object().setPosition({p.x + dx, p.y + dy, p.z});
}

void DraggableItem::moveUnder(Object& holder) {
    object().setParent(&holder, true);
    object().setAsLastSibling();
}

namespace mech {

// The flag is set only once a root was found, so a call made too early can be repeated; after that
// the stored root is kept.
void takeItemRoot(Ref<GameController>& gameController, Ref<Object>& ref_Obj, bool& taken) {
    if (!gameController) gameController = findGameController();
    if (taken) return;
    if (GameController* gc = gameController.get(); gc && gc->ChildReference) {
        ref_Obj = gc->ChildReference.get();
        taken = true;
    }
}

// Does everything but the move itself, which is left to the caller.
void settleInPlace(Object& item, const Object& place, bool firstSibling, CanvasGroup* group, GameController* gc) {
    dropSound();
    if (firstSibling) item.setAsFirstSibling();
    else item.setSiblingIndex(place.siblingIndex());
    item.setEulerAngles(place.eulerAngles());
    if (group) {
        group->alpha = 1;
        group->blocksRaycasts = false;
    }
    // A placed item is no longer displaced; entries whose object is gone are dropped in the same
    // pass.
    if (gc) std::erase_if(gc->DisplacedObjList, [&](const Ref<Object>& o) { return o.get() == &item || !o; });
    // Uses the place's position, because the item has not travelled there yet.
    uncoverPlaced(item, place.position());
}

// An empty hitsAfter leaves the group's hit setting as it was. Sibling order and progress are not
// touched here.
void putInto(Object& item, CanvasGroup* group, const Object& place, float seconds, std::optional<bool> hitsAfter) {
    dropSound();
    item.setEulerAngles(place.eulerAngles());
    if (group) {
        group->alpha = 1;
        if (hitsAfter) group->blocksRaycasts = *hitsAfter;
    }
    tween::move(&item, place.position(), seconds).ease("spring");
}

// The shorter side picks the scale: 100 x 300 takes scaledUpXSize, 300 x 100 takes scaledUpYSize,
// and 200 x 300 is not small and returns false. A square target keeps the scaledUpSize passed in.
bool chooseEnlargement(const Object& target, Vec3& scaledUpSize, Vec3 scaledUpXSize, Vec3 scaledUpYSize) {
    const Vec2 s = target.rect() ? target.rect()->size() : Vec2{0, 0};
    if (!(s.x <= kSmallTarget || s.y <= kSmallTarget)) return false;
    if (s.x < s.y) scaledUpSize = scaledUpXSize;
    else if (s.x > s.y) scaledUpSize = scaledUpYSize;
    return true;
}

void SlotEnlargement::nearest(const Object& item, Object& target, const std::function<bool(Object& slot)>& isFree) {
    const Vec2 here = item.position().xy();
    Object* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Object* slot : target.children()) {
        if (!isFree(*slot)) continue;
        const float d = Vec2::distance(slot->position().xy(), here);
        if (d < bestDistance) {  // strictly nearer: on a tie the first in child order stays
            bestDistance = d;
            best = slot;
        }
    }
    // When no slot is free or the nearest is unchanged, nothing is rescaled; otherwise the slot
    // would grow from its enlarged size on each drag event.
    if (!best || best == closestElement.get()) return;
    if (Object* previous = closestElement.get()) previous->setLocalScale(originalSize);
    // Saved before enlarging, since this is the scale the slot gets back when another becomes
    // nearest.
    originalSize = best->localScale();
    if (chooseEnlargement(*best, scaledUpSize, scaledUpXSize, scaledUpYSize)) best->setLocalScale(scaledUpSize);
    closestElement = best;
}

void SlotEnlargement::show(const Object& item, Object& target, const std::function<bool(Object& slot)>& isFree, bool enlargeSlots) {
    target.setActive(true);
    // A target with children is a set of slots, so the slots are enlarged and the target keeps its
    // scale; a target without children is enlarged itself.
    if (target.childCount() > 0) {
        if (enlargeSlots) nearest(item, target, isFree);
        return;
    }
    if (target.rect() && chooseEnlargement(target, scaledUpSize, scaledUpXSize, scaledUpYSize)) target.setLocalScale(scaledUpSize);
}

}  // namespace mech
}  // namespace zentle
