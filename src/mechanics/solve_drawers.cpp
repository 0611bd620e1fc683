// Solver steps for drawer levels (tap each drawer open, drag its items in) and multi-drawer
// cabinets (open the first drawer, then place the items of the drawer being worked).
#include <cmath>

#include "level/game_controller.h"
#include "mechanics/cabinets.h"
#include "mechanics/drawers.h"
#include "mechanics/solve.h"
#include "platform/tween.h"
#include "platform/ui/button.h"

namespace zentle {
namespace {

using namespace solve;

// The absolute value lets an item mirrored by a negative x scale count as settled: -1 passes,
// while 0.3, still growing in, does not.
bool settled(Object& o) { return !tween::isRunning(&o) && std::fabs(o.localScale().x) > 0.5f; }

// Looks only at the direct children of the section, and a child must have both the item's name and
// a DrawerItemDrop; a namesake without one is passed over.
Object* drawerPlaceFor(GameController& gc, const Object& item, int section) {
    Object* root = gc.ChildReference.get();
    Object* s = root ? root->child(static_cast<size_t>(section)) : nullptr;
    if (!s) return nullptr;
    for (Object* c : s->children())
        if (c->name == item.name && c->get<DrawerItemDrop>()) return c;
    return nullptr;
}

DrawerManager* drawerOf(GameController& gc, int section) {
    Object* root = gc.ChildReference.get();
    Object* s = root ? root->child(static_cast<size_t>(section)) : nullptr;
    if (!s) return nullptr;
    for (Object* c : s->children())
        if (auto* dm = c->get<DrawerManager>()) return dm;
    return nullptr;
}

// Items are gathered once, then handled one at a time: wait until settled, open the item's drawer
// if it is shut, drag the item to its place. An item that can't be grabbed or has no place is
// skipped, and the result tells whether any tap or drag was made.
bool playDrawers(Player& player, GameController& gc) {
    Object* level = gc.CurrentLevel.get();
    if (!level) return false;
    // Handles, not raw pointers, because every wait, tap and drag lets the game run and an item
    // may be gone by its turn.
    std::vector<Handle<Object>> loose;
    for (DrawerItemDrag* d : level->findAllInChildren<DrawerItemDrag>())
        if (d->enabled() && !d->isDrop && alive(&d->object())) loose.emplace_back(&d->object());
    bool moved = false;
    Handle<GameController> gch(&gc);
    for (Handle<Object>& item : loose) {
        if (player.outOfTime() || !gch || !gch->islvlPlaying) break;
        player.waitFor([&] { return !item || settled(*item); }, 3.f);
        if (!item) continue;
        // Looked up again after the wait, as the item may have been dropped or disabled since the
        // list was built.
        auto* drag = item->get<DrawerItemDrag>();
        if (!drag || !drag->enabled() || drag->isDrop) continue;
        // With three items in one drawer, the first finds it shut and taps it; the other two find
        // it opened and go straight to the drag.
        if (DrawerManager* dm = drawerOf(gc, drag->parentIndex); dm && !dm->opened()) {
            if (auto p = grabPoint(dm->object(), pressTaker)) {
                player.tap(*p);
                moved = true;
            }
            // The grab and drop points are measured below, so the drawer must have stopped sliding
            // first, or they would be out of date.
            Handle<Object> body(dm->Drawer.get());
            player.waitFor([&] { return !body || !tween::isRunning(body.get()); }, 2.f);
        }
        Object* place = drawerPlaceFor(gc, *item, drag->parentIndex);
        if (!place) continue;
        auto from = grabPoint(*item, pressTaker);
        auto to = screenCentreOf(*place);
        if (!from || !to) continue;
        player.drag(*from, *to);
        moved = true;
    }
    return moved;
}

// The binding is matched by its exact spelling; changing the string here alone would leave the
// first drawer without a trigger.
Button* firstDrawerTrigger(Object& level) {
    for (Button* b : level.findAllInChildren<Button>())
        for (const UiBinding& binding : b->onClick.bindings())
            if (binding.op == "OpenFristDrawer") return b;
    return nullptr;
}

// Places already filled are skipped, so with two places of one name the second item goes to the
// one still free.
Object* cabinetPlaceFor(GameController& gc, const Object& item) {
    Object* root = gc.ChildReference.get();
    Object* s = root ? root->child(static_cast<size_t>(MultiDrawer::currentIndex)) : nullptr;
    if (!s) return nullptr;
    for (MultiDrawerItemDrop* d : s->findAllInChildren<MultiDrawerItemDrop>(true))
        if (!d->hasPlaced && d->object().name == item.name) return &d->object();
    return nullptr;
}

bool playCabinet(Player& player, GameController& gc) {
    MultiDrawer* cab = MultiDrawer::Instance.get();
    Object* level = gc.CurrentLevel.get();
    // The instance is static, so it is used only if it sits inside the level being played.
    if (!cab || !level || !alive(&cab->object()) || !cab->object().isChildOf(level)) return false;
    Handle<MultiDrawer> ch(cab);
    bool moved = false;
    if (!cab->isBase && cab->totalDrawerActive == 0) {
        Button* b = firstDrawerTrigger(*level);
        if (!b) return false;
        if (auto p = grabPoint(b->object(), pressTaker)) {
            player.tap(*p);
            moved = true;
        }
    }
    // Input waits for the drawer to open and its items to grow in.
    player.waitFor([&] {
        if (!ch) return true;
        // An index past the end of the list gives no body, which counts as not moving.
        Object* body = ch->drawers.size() > size_t(MultiDrawer::currentIndex)
                           ? ch->drawers[size_t(MultiDrawer::currentIndex)].get() : nullptr;
        return MultiDrawer::canInteract && (!body || !tween::isRunning(body)) && !ch->DisplacedObjList.empty();
    }, 4.f);
    if (!ch) return moved;
    // Copied before the drags, so the loop doesn't walk a list the game may change while frames
    // run.
    std::vector<Handle<Object>> shown;
    for (const Ref<Object>& o : ch->DisplacedObjList)
        if (o) shown.emplace_back(o.get());
    Handle<GameController> gch(&gc);
    for (Handle<Object>& item : shown) {
        if (player.outOfTime() || !gch || !gch->islvlPlaying || !MultiDrawer::canInteract) break;
        player.waitFor([&] { return !item || settled(*item); }, 3.f);
        if (!item) continue;
        auto* drag = item->get<MultiDrawerItemDrag>();
        if (!drag || !drag->enabled() || drag->isDrop) continue;
        Object* place = cabinetPlaceFor(gc, *item);
        if (!place) continue;
        auto from = grabPoint(*item, pressTaker);
        auto to = screenCentreOf(*place);
        if (!from || !to) continue;
        player.drag(*from, *to);
        moved = true;
    }
    return moved;
}

// Initialising these constants registers the steps; each returns false when its kind of drawer is
// absent.
const bool kDrawerStep = solve::addStep(playDrawers);
const bool kCabinetStep = solve::addStep(playCabinet);

}  // namespace
}  // namespace zentle
