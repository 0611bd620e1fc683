// The spa controller's face care: cucumbers and the clock, the tweezer, the pimple remover and
// the tick that ends the visit.
#include "challenges/spa/spa.h"
#include "challenges/spa/spa_helpers.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "platform/world/colliders.h"
#include "platform/world/sprite_renderer.h"

namespace zentle {

namespace {

using namespace spa;

}  // namespace

// ---- Cucumbers and the clock ---------------------------------------------------------------------

void Spa::EnableCocumber(Object* cucumber) {
    // The slice's own pulse is only told to stop looping here, so its last swing can still be
    // running while it is being dragged.
    if (tween::isRunning(cucumber)) tween::setLoopNone(cucumber);
    // The pair's group pulses as one; a slice laid on an eye must not swing with it, so the
    // slice still waiting in the panel takes the pulse over on its own.
    if (Object* group = cucumber->parent(); group && tween::isRunning(group)) {
        tween::stopAll(group);
        // Stopping the group's tween can leave it at any point of the swing, and the slices
        // inherit its scale, so it goes back to 1 before one slice pulses alone.
        group->setLocalScale({1, 1, 1});
        for (Object* other : group->children()) {
            auto* m = other->get<ObjectMovement>();
            if (other != cucumber && m && m->enabled()) pulse(other);
        }
    }
    // The panel picture is kept in cocumberSp before cocumberSP, the picture shown in the hand,
    // replaces it. The two names differ only in the last letter; swapping them would lose the
    // picture that DisableCocumber puts back.
    if (auto* s = cucumber->get<SpriteRenderer>()) {
        cocumberSp = s->sprite;
        if (cocumberSP) s->sprite = cocumberSP;
    }
}

void Spa::DisableCocumber(Object* cucumber) {
    spaEyes(true);
    if (auto* s = cucumber->get<SpriteRenderer>(); s && cocumberSp) s->sprite = cocumberSp;
    pulse(cucumber);
}

// Both colliders go off first, so the same slice and eye cannot meet and be counted again.
void Spa::CocumberCollided(Object* eye, Object* cucumber) {
    setCollider(eye, false);
    setCollider(cucumber, false);
    setDragging(cucumber, false);
    cucumber->setPosition(eye->position());
    // A slice taken while it pulsed may land mid-swing; both lie on the eyes at their size in hand.
    cucumber->setLocalScale({1.2f, 1.2f, 1.2f});
    ++collidedCocumbers;
    // The first slice brings the count to 1 and only lies down; the second brings it to 2 and
    // starts the clock. Testing for equality keeps a higher count from starting it again.
    if (collidedCocumbers == 2) {
        if (clock.size() > 1 && clock[0] && clock[1]) {
            // The hidden position has to be read before the clock slides in, because ClockUsed
            // sends it back there.
            clockPos = clock[0]->position();
            tween::move(clock[0].get(), clock[1]->position(), 0.5f).ease("spring").onComplete(this, "ClockMovement");
        } else {
            Log::line("Spa: there is no clock; the cucumbers come off at once.");
            // HideCocumber finds the pair through lastCocumber, so this must be set before the
            // direct call.
            lastCocumber.reset(cucumber);
            HideCocumber();
            return;
        }
        lastCocumber.reset(cucumber);
    }
}

// Each step names the next as its completion: slide in 0.5 s, hand 3 s, slide out 0.5 s, so the
// cucumbers leave about 4 s after the second one lands. A missing clock or hand ends the chain
// here, and the tweezer is then not unlocked.
void Spa::ClockMovement() {
    if (clock.empty() || !clock[0]) return;
    if (Object* hand = clock[0]->child(0))
        tween::rotateZ(hand, -145, 3).ease("linear").onComplete(this, "ClockUsed");
}

void Spa::ClockUsed() {
    if (clock.empty() || !clock[0]) return;
    tween::move(clock[0].get(), clockPos, 0.5f).ease("spring").onComplete(this, "HideCocumber");
}

void Spa::HideCocumber() {
    spaEyes(true);
    Object* group = lastCocumber ? lastCocumber->parent() : nullptr;
    if (!group) return;
    // The target is 10 units below each slice's own height, so both fall at the same speed and
    // stay level with each other.
    for (Object* c : group->children()) tween::moveY(c, c->position().y - 10, 0.8f).ease("linear");
    // The tweezer is found by place, as the third child of the object holding the cucumber group.
    // Reordering those children in the scene would unlock the wrong tool.
    if (Object* tweezer = group->parent()->child(2)) {
        setDragging(tweezer, true);
        pulse(tweezer);
    }
}

// ---- Tweezer -------------------------------------------------------------------------------------

void Spa::Eye_brow_Collider() {
    if (!Eye_brow) return;
    // The brows are expected as the first two children of Eye_brow, with the hairs directly under
    // them.
    for (size_t b = 0; b < 2; ++b)
        if (Object* brow = Eye_brow->child(b))
            for (Object* hair : brow->children()) {
                // A hair already plucked (still falling away) must not count a second time.
                auto* h = hair->get<EyeBrow>();
                setCollider(hair, !h || !h->plucked());
            }
}

void Spa::EnableTweezer(Object* tweezer) {
    // Home is saved at the pick-up, before the tool moves; DisableTweezer flies it back to this
    // point.
    tweez = tweezer->position();
    spaEyes(false);
    // Zero alpha hides the tool's own picture while child 0 stands in for it; DisableTweezer
    // reverses both.
    setSpriteColor(tweezer, Color{0, 0, 0, 0});
    setActive(tweezer->child(0), true);
    zoom(3);
}

void Spa::DisableTweezer(Object* tweezer) {
    tweezObj.reset(tweezer);
    // Dragging stays off for the 0.4 s trip home. A pick-up on the way would make EnableTweezer
    // save a point in mid-air as home.
    setDragging(tweezer, false);
    zoom(5);
    setActive(tweezer->child(0), false);
    setSpriteColor(tweezer, Color::white());
    spaEyes(true);
    tween::move(tweezer, tweez, 0.4f).ease("linear").onComplete(this, "EnableTweezerScript");
}

void Spa::EnableTweezerScript() {
    Object* tweezer = tweezObj.get();
    if (!tweezer) return;
    // With 8 hairs counted the tweezer is handed back for another go; with 9 it stays locked and
    // the pimple remover, child 1 of the same parent, takes over.
    if (eyeBrowRemoving < 9) {
        setDragging(tweezer, true);
        return;
    }
    All_EyeBrow_remove();
    SelectedObjectPS(tweezer);
    if (Object* remover = tweezer->parent()->child(1)) {
        setDragging(remover, true);
        pulse(remover);
    }
    setActive(tweezer->child(2), true);
}

void Spa::All_EyeBrow_remove() {
    if (!Eye_brow) return;
    // The targets come from the height of the object holding Spa, not from each hair: with that
    // object at y 1 they are 1.2 and -5.
    const float h = object().position().y;
    for (size_t b = 0; b < 2; ++b) {
        Object* brow = Eye_brow->child(b);
        if (!brow) continue;
        for (Object* hair : brow->children()) {
            tween::moveY(hair, h + 0.2f, 0.2f).ease("linear");
            tween::moveY(hair, h - 6, 3).ease("linear");
            tween::rotateZ(hair, 180, 0.8f).ease("linear");
            tween::rotateZ(hair, 360, 0.8f).ease("linear");
        }
    }
}

// ---- Pimple remover ------------------------------------------------------------------------------

void Spa::PimpleRemover(Object* remover) {
    pimpleCleaner = remover->position();
    spaEyes(false);
    tween::rotateZ(remover, 100, 0.3f).ease("linear");
    zoom(3);
}

// Follows the tweezer's pattern: locked during the flight, with ChackPimple deciding on arrival.
// The 0.3 s turn ends before the 0.4 s trip, so the tool is upright again by then.
void Spa::DisablePimpleRemover(Object* remover) {
    pimpleClreanerObj.reset(remover);
    setDragging(remover, false);
    spaEyes(true);
    tween::rotateZ(remover, 0, 0.3f).ease("linear");
    zoom(5);
    tween::move(remover, pimpleCleaner, 0.4f).ease("linear").onComplete(this, "ChackPimple");
}

void Spa::ChackPimple() {
    Object* remover = pimpleClreanerObj.get();
    if (!remover) return;
    // Six pimples hand the tool back, seven finish the stage. The remover then stays locked, since
    // only the other branch turns dragging on.
    if (pimplesCount > 6) {
        setActive(remover->child(0), true);
        Flash();
        Tick();
    } else {
        pulse(remover);
        setDragging(remover, true);
    }
}

// ---- The tick ------------------------------------------------------------------------------------

void Spa::Tick() {
    Object* t = Engine::get().findWithTag("Tick");
    tick.reset(t);
    if (!t) {
        Log::line("There is no tick in the scene.");
        return;
    }
    // The pulse waits for this tween to end, because both change the tick's scale and would pull
    // against each other.
    tween::scale(t, 1, 1).ease("spring").onComplete(this, "TickAnimation");
}

void Spa::TickAnimation() { pulse(tick.get()); }

}  // namespace zentle
