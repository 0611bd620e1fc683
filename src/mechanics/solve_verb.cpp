// Script verb "solve [SECONDS]": plays the level on screen (or the tutorial) to its end the way a
// player would, with the finger only. It reads the scene to know where things are and which items
// are still loose, and never writes game state.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>

#include "level/game_controller.h"
#include "level/transition_effect.h"
#include "mechanics/drag_drop.h"
#include "mechanics/solve.h"
#include "mechanics/tutorial.h"
#include "platform/backend/script_verbs.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "platform/ui/event_system.h"
#include "platform/world/colliders.h"
#include "state/global_values.h"
#include "platform/number_text.h"

namespace zentle {
namespace {

using namespace solve;

// Scale starts small while an object pops in, so a horizontal scale above half its size, with no
// tween running, counts as ready to grab. The absolute value lets a mirrored object, with negative
// x scale, pass too.
bool settled(Object& o) { return !tween::isRunning(&o) && std::fabs(o.localScale().x) > 0.5f; }

// ---- Tutorial -------------------------------------------------------------------------------------

LeftPuzzleTutorial* showingTutorial() {
    LeftPuzzleTutorial* t = LeftPuzzleTutorial::instance.get();
    return t && alive(&t->object()) && !t->handedOver() ? t : nullptr;
}

// Waits for the tutorial to start, makes up to three passes dragging each dragable piece onto its
// namesake, then waits for the hand-over. The seconds value is used here only for the failure
// text; the limit itself is kept by the player.
ScriptResult solveTutorial(Player& player, LeftPuzzleTutorial& tut, float seconds) {
    Handle<LeftPuzzleTutorial> handle(&tut);
    auto failed = [&] { return ScriptResult::failed("tutorial not done after " + std::to_string(int(seconds)) + " s"); };
    // A tutorial that goes away also ends this wait. The passes are then skipped and the hand-over
    // check at the end decides the result.
    if (!player.waitFor([&] { return !handle || LeftPuzzleTutorial::isStart; })) return failed();
    for (int pass = 0; pass < 3 && handle && !handle->handedOver(); ++pass) {
        if (!handle->Base || !handle->Ref_) break;
        for (Object* o : handle->Base->children()) {
            auto* drag = o->get<TutorialDrag>();
            if (!drag || !drag->isDragable || !alive(o)) continue;
            Object* place = nullptr;
            // Pieces and places share a component and a name; the place is the one that is not
            // dragable. With several matches the last one wins.
            for (Object* r : handle->Ref_->children())
                if (auto* d = r->get<TutorialDrag>(); d && !d->isDragable && r->name == o->name) place = r;
            if (!place) continue;
            Handle<Object> item(o);
            player.waitFor([&] { return !item || !tween::isRunning(item.get()); }, 2.f);
            if (!item) continue;
            auto from = grabPoint(*item, pressTaker);
            auto to = screenCentreOf(*place);
            if (!from || !to) continue;
            player.drag(*from, *to);
            if (player.outOfTime()) return failed();
            // The drag runs frames, and the tutorial may be gone after them, so the walk over its
            // children must not go on.
            if (!handle) break;
        }
        player.frames(30);
    }
    // Handed over: the first level has started and the tutorial holder is hidden.
    auto handedOver = [&] {
        // A tutorial object that no longer exists passes this test, but the saved flag must still
        // be 1 and the holder inactive. A missing controller or holder counts as hidden.
        if (handle && !handle->handedOver()) return false;
        GameController* gc = GameController::Instance.get();
        return Prefs::getInt("ZentleTutorial", 0) == 1 && (!gc || !gc->TutorialObj || !gc->TutorialObj->activeInHierarchy());
    };
    if (!player.waitFor(handedOver)) return failed();
    return ScriptResult::ok();
}

// ---- Levels ---------------------------------------------------------------------------------------

bool resultShowing(const GameController& gc) {
    // The second child of the transition panel decides whenever it exists. A level that has just
    // stopped playing is therefore not finished until that child becomes active.
    if (TransitionEffect* fx = TransitionEffect::instance.get()) {
        Object* panel = fx->Panel ? fx->Panel->child(1) : nullptr;
        if (panel) return panel->activeInHierarchy();
    }
    return !gc.islvlPlaying;
}

/// Where the item goes: its target, or a free slot of it.
Object* dropPlaceFor(const GameController& gc, const Object& item) {
    // Groups are paired by position and items by name: an item "3" in the group with sibling index
    // 1 looks for "3" under child 1 of LevelReference. Reordering either side sends items to the
    // wrong target.
    Object* group = item.parent();
    Object* targets = gc.LevelReference.get();
    if (!group || !targets) return nullptr;
    Object* tg = targets->child(static_cast<size_t>(group->siblingIndex()));
    if (!tg) return nullptr;
    Object* target = nullptr;
    for (Object* c : tg->children())
        if (c->name == item.name) {
            target = c;
            break;
        }
    // A target without children is itself the place. One with children offers the first slot not
    // yet filled, and when none is free the null result makes the caller skip the item.
    if (!target || target->childCount() == 0) return target;
    for (Object* slot : target->children())
        if (auto* d = slot->get<Dropitem>(); d && !d->isplaced) return slot;
    return nullptr;
}

// Reads the leading number of the name: "12" and "12a" both give 12. A name with no leading
// number, or one too large for an int, leaves the maximum in place and so sorts last.
int numberOf(const Object& o) {
    int n = std::numeric_limits<int>::max();
    std::from_chars(o.name.data(), o.name.data() + o.name.size(), n);
    return n;
}

/// Places every loose item; true when it moved anything.
bool placeItems(Player& player, GameController& gc) {
    Object* level = gc.CurrentLevel.get();
    if (!level) return false;
    // Handles rather than raw pointers, because each drag runs frames in which items further down
    // the list may be destroyed.
    std::vector<Handle<Object>> loose;
    for (DragManager* d : level->findAllInChildren<DragManager>())
        if (!d->isPlaced && !d->SeqPlaced && alive(&d->object())) loose.emplace_back(&d->object());
    // Sequence levels are played in ascending number order. The stable sort keeps scene order
    // among equal or unnumbered names.
    if (gc.modelInfo && gc.modelInfo->leveltype == LevelType::Sequence)
        std::stable_sort(loose.begin(), loose.end(), [](const Handle<Object>& a, const Handle<Object>& b) {
            return numberOf(*a) < numberOf(*b);
        });
    bool moved = false;
    for (Handle<Object>& item : loose) {
        if (player.outOfTime() || resultShowing(gc)) break;
        player.waitFor([&] { return !item || settled(*item); }, 3.f);
        if (!item || !alive(item.get())) continue;
        // The list was made before the first drag, so an item may have been placed since then.
        if (auto* d = item->get<DragManager>(); !d || d->isPlaced) continue;
        Object* place = dropPlaceFor(gc, *item);
        if (!place) continue;
        auto from = grabPoint(*item, pressTaker);
        auto to = screenCentreOf(*place);
        if (!from || !to) continue;
        player.drag(*from, *to);
        // Means that a drag was made, not that the drop was accepted. An item that stays loose is
        // collected again on the next round of solveLevel.
        moved = true;
    }
    return moved;
}

/// Switches each record player on and holds its arm on the right channel for 3 s.
bool playRecords(Player& player, GameController& gc) {
    Object* level = gc.CurrentLevel.get();
    if (!level) return false;
    bool moved = false;
    for (RecordPlayerLevel* rp : level->findAllInChildren<RecordPlayerLevel>()) {
        Handle<RecordPlayerLevel> h(rp);
        if (!rp->isOn && rp->switchBtn)
            if (auto p = grabPoint(*rp->switchBtn, pressTaker)) {
                player.tap(*p);
                moved = true;
            }
        // Tests the state again after the tap. A player that is not on yet is left for a later
        // round.
        if (!h || !h->isOn || !h->arm || resultShowing(gc)) continue;
        Object* arm = h->arm.get();
        Object* channel = level->findDeep("Right Channel");
        auto* needle = arm->findInChildren<Collider2D>();
        auto channelAt = channel ? screenCentreOf(*channel) : std::nullopt;
        if (!channelAt || !needle) continue;
        // The needle turns with the arm about its pivot; find the arm angle that puts it on the
        // channel, then the finger position that gives that angle (angle = atan2(dx, dy) - 1).
        const Vec2 pivot = arm->position().xy();
        // World positions from here on are mixed with the screen centre of the channel, so the
        // calculation relies on both using the same coordinates.
        const Vec2 tip = needle->object().localToWorld().transformPoint(Vec3(needle->offset.x, needle->offset.y, 0)).xy();
        const Vec2 now = tip - pivot, want = *channelAt - pivot;
        // Adds the turn from the needle's present direction to the wanted one. The sum can leave
        // the half-turn range, so it is wrapped first: 350 plus 15 gives 365, which becomes 5.
        float angle = arm->localEulerAngles().z +
                      (std::atan2(want.y, want.x) - std::atan2(now.y, now.x)) * kRad2Deg;
        while (angle > 180) angle -= 360;
        while (angle <= -180) angle += 360;
        // Must follow the wrapping, or the 365 above would be cut to 35 instead of staying at 5.
        angle = std::clamp(angle, -10.f, 35.f);
        // Inverts the formula above: an angle of 29 gives 30 degrees, and with a reach of 200 the
        // finger goes about 100 right of and 173 above the pivot.
        const float phi = (angle + 1.f) * kDeg2Rad;
        // Reach does not change the angle, only the direction does. The minimum keeps the finger
        // away from the pivot, where a small offset would mean a large turn.
        const float reach = std::max(200.f, now.length());
        const Vec2 finger = pivot + Vec2(std::sin(phi), std::cos(phi)) * reach;
        auto from = grabPoint(*arm, dragTaker);
        if (!from) continue;
        player.hold(*from, finger, 3.f);
        moved = true;
    }
    return moved;
}

// Returns the distance from p to the zone and writes the point to aim at through nearest. A zone
// without a rect is treated as its centre point.
float distanceToRect(Vec2 p, const Object& zone, Vec2* nearest) {
    auto centre = screenCentreOf(zone);
    Vec2 c = centre ? *centre : zone.position().xy();
    Vec2 q = c;
    if (zone.rect()) {
        Vec3 k[4];
        zone.rect()->worldCorners(k);
        // Taking the extremes of all four corners gives an upright box that also encloses a
        // rotated zone.
        const float x0 = std::min({k[0].x, k[1].x, k[2].x, k[3].x}), x1 = std::max({k[0].x, k[1].x, k[2].x, k[3].x});
        const float y0 = std::min({k[0].y, k[1].y, k[2].y, k[3].y}), y1 = std::max({k[0].y, k[1].y, k[2].y, k[3].y});
        // For a box from 0 to 100 across and 0 to 1000 up, p at (300, 500) gives (100, 500):
        // distance 200, aim (75, 500). A point inside the box has distance 0.
        q = {std::clamp(p.x, x0, x1), std::clamp(p.y, y0, y1)};
    }
    // Aim a little inside the zone, towards its middle.
    *nearest = Vec2::lerp(q, c, 0.5f);
    return Vec2::distance(p, q);
}

/// Pushes each clear-out item into the nearest edge zone.
bool clearOut(Player& player, GameController& gc) {
    Object* level = gc.CurrentLevel.get();
    if (!level) return false;
    std::vector<Object*> zones;
    for (const char* n : {"Right", "Left", "Top", "Bottom"}) {
        Object* z = level->findDeep(n);
        if (!z) z = Engine::get().find(n);
        if (z && z->get<Collider2D>()) zones.push_back(z);
    }
    if (zones.empty()) return false;
    std::vector<Handle<Object>> items;
    for (Testingtrigger* t : level->findAllInChildren<Testingtrigger>())
        if (!t->isTriggered && alive(&t->object())) items.emplace_back(&t->object());
    bool moved = false;
    for (Handle<Object>& item : items) {
        if (player.outOfTime() || resultShowing(gc)) break;
        player.waitFor([&] { return !item || settled(*item); }, 3.f);
        if (!item) continue;
        auto from = grabPoint(*item, pressTaker);
        if (!from) continue;
        Vec2 best{}, aim{};
        float bestD = std::numeric_limits<float>::max();
        // Each call overwrites aim, so it is copied only when the zone is nearer. On a tie the
        // earlier zone in the name list stays.
        for (Object* z : zones)
            if (float d = distanceToRect(*from, *z, &aim); d < bestD) {
                bestD = d;
                best = aim;
            }
        player.drag(*from, best);
        moved = true;
    }
    return moved;
}

ScriptResult solveLevel(Player& player, GameController& gc, float seconds, bool stopAtCompletion = false) {
    Handle<GameController> handle(&gc);
    // Built up front, because the message is still needed after the controller has gone.
    const std::string name = "level index " + std::to_string(gc.level_index) + " (model " + std::to_string(gc.Cur_level) + ")";
    auto failed = [&] { return ScriptResult::failed(name + " not done after " + std::to_string(int(seconds)) + " s"); };
    // The template slides in first.
    player.waitFor([&] { return !handle || (handle->CurrentLevel && !tween::isRunning(handle->CurrentLevel.get())); }, 5.f);
    // Dereferences the handle, so every use tests the handle first.
    auto done = [&] { return resultShowing(*handle) || (stopAtCompletion && !handle->islvlPlaying); };
    // A result screen over a level still being played belongs to an earlier level: finishing at
    // once would report this one solved without a move.
    if (handle && handle->islvlPlaying && resultShowing(*handle))
        return ScriptResult::failed(name + ": the result screen of an earlier level is still showing");
    // A press or drop the transition canvas covers waits for it, but never past the level's end.
    player.setStop([&] { return !handle || done(); });
    // The stop condition refers to locals of this function. Clearing it in a destructor covers
    // each return, before those locals end.
    struct Unset {
        Player& p;
        ~Unset() { p.setStop(nullptr); }
    } unset{player};
    while (handle && !done()) {
        if (player.outOfTime()) return failed();
        bool moved = false;
        if (handle->islvlPlaying) {
            moved |= placeItems(player, *handle);
            if (handle && !done()) moved |= playRecords(player, *handle);
            if (handle && !done()) moved |= clearOut(player, *handle);
            // Steps registered from other source files run in the order of static initialisation,
            // which is not fixed between files, so no step may depend on another having run first.
            for (const Step& step : steps())
                if (handle && !done()) moved |= step(player, *handle);
        }
        // With nothing to move, frames must still pass so that animations and the result screen
        // can advance.
        if (!moved) player.frames(10);
    }
    if (!handle) return ScriptResult::failed(name + ": the level controller went away before the result screen");
    return ScriptResult::ok();
}

const bool kSolveVerb = ScriptVerbs::add(
    "solve",
    [](ScriptCall& c) {
        float seconds = 120;
        if (!c.args.empty()) readFloat(c.args[0], seconds);
        Player player(c.host, seconds);
        if (LeftPuzzleTutorial* t = showingTutorial()) return solveTutorial(player, *t, seconds);
        GameController* gc = GameController::Instance.get();
        if (!gc || !alive(&gc->object())) return ScriptResult::failed("solve: no level is showing (no level controller)");
        return solveLevel(player, *gc, seconds);
    },
    [](const std::vector<std::string>& args, const std::string&) -> std::string {
        if (args.size() > 1) return "expected: solve [SECONDS]";
        if (args.empty()) return "";
        float v = 0;
        // Written as a negated comparison so that NaN is rejected along with zero and negative
        // numbers.
        if (!readFloat(args[0], v) || !(v > 0) || v > 3600)
            return "SECONDS must be a number above 0 and at most 3600, not \"" + args[0] + "\"";
        return "";
    });

}  // namespace

namespace solve {
// Plays only a level: unlike the verb, it does not look for a showing tutorial.
ScriptResult playLevel(ScriptHost& host, float seconds, bool stopAtCompletion) {
    Player player(host, seconds);
    GameController* gc = GameController::Instance.get();
    if (!gc || !alive(&gc->object())) return ScriptResult::failed("no level is showing (no level controller)");
    return solveLevel(player, *gc, seconds, stopAtCompletion);
}

namespace {
// The local static is built on first use, so addStep works even when another file's initialiser
// calls it before this file's own have run.
std::vector<Step>& registry() {
    static std::vector<Step> all;
    return all;
}
}  // namespace
// The constant result lets a file register its step by initialising a namespace-scope bool.
bool addStep(Step step) {
    registry().push_back(std::move(step));
    return true;
}
// Hands out the live list, so a step must not call addStep while solveLevel is looping over it:
// growth could move the elements.
const std::vector<Step>& steps() { return registry(); }
}  // namespace solve

}  // namespace zentle
