#pragma once
// What every loose item of the level mechanics does alike, written once: it is picked up (drawn
// above its siblings, enlarged, see-through, letting touches through to what lies below it),
// follows the finger without leaving the canvas, is let go (tilted, its look back), goes home, or
// is put into a place. Each mechanic's component derives from it and adds only its own rules:
// which place fits, the order of a sequence, enlarged slots, containers, drawers.
//
// Scene and level files name the components and their fields; the fields kept here are bound by
// bindItem (every item) and bindRest (items with a rest angle), so each binding table lists only
// what its component adds.
#include <functional>
#include <optional>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/pointer_events.h"

namespace zentle {

class GameController;

/// How an item enlarges a small target while it is dragged (for the items that do).
struct TargetEnlargement {
    Vec3 scaledUpSize{1.5f, 1.5f, 1};
    Vec3 scaledUpXSize{1.7f, 1.5f, 1};
    Vec3 scaledUpYSize{1.5f, 1.7f, 1};

    template <class B>
    static void bindEnlargement(B& b) {
        b.field("scaledUpSize", &TargetEnlargement::scaledUpSize)
            .field("scaledUpXSize", &TargetEnlargement::scaledUpXSize)
            .field("scaledUpYSize", &TargetEnlargement::scaledUpYSize);
    }
};

class DraggableItem : public Component, public ILooseItem {
public:
    /// Lying loose on the level, in no place: a drop on it goes to the place under it. Items
    /// that stay touchable once placed say when they are.
    bool lyingLoose() const override { return true; }

    Ref<CanvasGroup> canvasGroup;
    Ref<GameController> gameController;
    bool isrotaion = true;         // rest angle (0, 0, 0); false: the angle it has when created
    Vec3 Default_angle{0, 0, 0};   // the rest angle
    Ref<Transform> canvasRect;     // the canvas that holds the item
    Ref<Transform> objectRect;     // the item's own rectangle
    Vec2 pointerOffset{0, 0};      // where the finger took hold, in the item's own coordinates
    int bottomOffset = 0;
    int z = 1;                     // sign of the next rest tilt, negated at every release

    template <class B>
    static void bindItem(B& b) {
        b.field("canvasGroup", &DraggableItem::canvasGroup);
    }
    template <class B>
    static void bindRest(B& b) {
        b.field("isrotaion", &DraggableItem::isrotaion).field("bottomOffset", &DraggableItem::bottomOffset).field("z", &DraggableItem::z);
    }

protected:
    /// When created: its own group-opacity component (added when missing), the level controller,
    /// its rectangle and its canvas, its rest angle.
    void setUpItem();
    /// The rest angle as isrotaion says, from the item's angle now.
    void takeRestAngle();
    GameController* controller() const;
    /// The level takes input.
    bool playing() const;

    void setLook(float alpha, bool hits);
    /// Picked up: alpha and no touches (a drop goes to what lies below), scale; raised to be drawn
    /// last among its siblings; upright at its rest angle.
    void pickUp(float alpha, Vec3 scale, bool raise = true, bool upright = true);
    /// Where the finger took hold (kept under it while dragged).
    void grabAt(Vec2 pointer);
    /// Follows the finger with the grab offset kept, the whole item on the canvas and below the
    /// bar; false (and the item stays) when the pointer can't be put on the canvas.
    bool followWithOffset(Vec2 pointer);
    /// Follows the finger with its centre, kept on the canvas (and below the bar with belowBar).
    void followCentre(Vec2 pointer, bool belowBar = true);
    /// Let go: opaque and touchable again; with tilt, rests 10 degrees off its rest angle, the
    /// other way each time (the first time clockwise), wholly on the canvas; the scale back to 1,
    /// tweened with easeOutExpo over 0.5 s or at once.
    void letGo(bool tilt, bool tweenScale);
    /// Shifted, if need be, so that all of it (as it is drawn now, turned and scaled) lies on
    /// its canvas; an item wider or taller than the canvas is left as it is that way.
    void restOnCanvas();
    /// Into holder, keeping where it is on the screen, drawn last there.
    void moveUnder(Object& holder);
};

namespace mech {

/// A place inside a drawer takes the level's item root (where placed items go) when it first
/// becomes active with a level running.
void takeItemRoot(Ref<GameController>& gameController, Ref<Object>& ref_Obj, bool& taken);

/// A collected item settles into a single place: the drop sound; drawn first among its siblings
/// (firstSibling) or at the place's sibling index; the place's angle; opaque and no longer
/// touchable; off the controller's list of loose items; loose items lying over the place put
/// beside it (see uncoverPlaced). The caller moves it there.
void settleInPlace(Object& item, const Object& place, bool firstSibling, CanvasGroup* group, GameController* gc);

/// Puts an item into its place: the drop sound, the place's angle, opacity 1 and (hitsAfter)
/// touchable or not, then a tween onto the place over seconds with the "spring" ease.
void putInto(Object& item, CanvasGroup* group, const Object& place, float seconds, std::optional<bool> hitsAfter);

/// Picks the enlargement for a target of small size (width or height at most 150): the X size
/// for one narrower than high, the Y size for one wider, the last choice for a square; false for
/// a large target.
bool chooseEnlargement(const Object& target, Vec3& scaledUpSize, Vec3 scaledUpXSize, Vec3 scaledUpYSize);

/// The free slot of target nearest to the item (first in child order on a tie) is enlarged and
/// the one enlarged before gets its size back.
struct SlotEnlargement {
    Ref<Transform>& closestElement;
    Vec3& originalSize;
    Vec3& scaledUpSize;
    Vec3 scaledUpXSize, scaledUpYSize;
    void nearest(const Object& item, Object& target, const std::function<bool(Object& slot)>& isFree);
    /// The target shown as the drag begins: with slots, the nearest free one enlarged (when
    /// enlargeSlots); without, the target itself enlarged when it is small.
    void show(const Object& item, Object& target, const std::function<bool(Object& slot)>& isFree, bool enlargeSlots);
};

}  // namespace mech
}  // namespace zentle
