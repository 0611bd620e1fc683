// The spa tools: dragging by tag, and the contacts that land cucumbers, pluck hairs and pop
// pimples.
#include "challenges/spa/spa.h"
#include "challenges/spa/spa_helpers.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "platform/world/camera.h"
#include "platform/world/colliders.h"
#include "platform/world/sprite_renderer.h"

namespace zentle {

namespace {

Spa* spaController() {
    if (Camera* cam = Camera::main())
        if (Spa* s = cam->object().get<Spa>()) return s;
    return Spa::instance.get();
}

/// Where a shower's water lands (its water's child 1), when the water is a mask shower's.
Object* showerLanding(Object& tool) {
    if (!tool.compareTag("Shower")) return nullptr;
    Object* water = tool.child(0);
    // The tag on the water tells the kinds of shower apart. One whose child 0 is not tagged
    // "MaskShower" has no landing point, so follow keeps its middle under the finger.
    return water && water->compareTag("MaskShower") ? water->child(1) : nullptr;
}

}  // namespace

void spaEyes(bool open) {
    EyesBlink* eyes = EyesBlink::Instance.get();
    if (!eyes) return;
    // The flag is set before the call, so that BlinkEyeStart already finds the new state.
    eyes->canEyeBlink = open;
    eyes->BlinkEyeStart();
}

// ---- ObjectMovement ------------------------------------------------------------------------------

void ObjectMovement::goHome(float seconds, const char* then) {
    auto b = tween::move(&object(), objectRef, seconds).ease("linear");
    if (then) b.onComplete(this, then);
}

void ObjectMovement::OnBeginDrag(PointerEventData& e) {
    Object& o = object();
    m_held = true;
    mPosition = {e.position.x, e.position.y, 0};
    // Saved only once. A tool may be picked up again while it is still flying home, and saving
    // then would make a point in mid-air its new home.
    if (!isPositioonSaved) {
        objectRef = o.position();
        isPositioonSaved = true;
    }
    if (tween::isRunning(&o)) tween::setLoopNone(&o);
    else Log::line(o.name + ": no pulse to stop");
    o.setLocalScale({1.2f, 1.2f, 1.2f});
    Spa* spa = spaController();
    if (!spa) return;
    if (o.compareTag("Shower")) {
        Log::line("Enable Shower");
        spa->EnableShower(&o);
    } else if (o.compareTag("Yellow Brush")) {
        Log::line("Yellow Brush");
        spa->EnableBrushMasking(&o);
    } else if (o.compareTag("Cocumber")) {
        Log::line("Enable Cocumber");
        spaEyes(false);
        spa->EnableCocumber(&o);
    } else if (o.compareTag("Eye Brow")) {
        Log::line("Eye Brow");
        spa->Eye_brow_Collider();
        spa->EnableTweezer(&o);
    } else if (o.compareTag("Pimple Cleaner")) {
        Log::line("Pimple Remover");
        spa->PimpleRemover(&o);
    }
}

void ObjectMovement::OnDrag(PointerEventData& e) {
    Object& o = object();
    Camera* cam = Camera::main();
    if (!cam) return;
    mPosition = {e.position.x, e.position.y, 0};
    // The tool is moved first, so the checks below act on where it is now. They run only on drag
    // events, which means a finished tool goes home with the first movement after its count is
    // reached.
    follow(*cam);
    Spa* spa = spaController();
    if (!spa) return;
    // A tool sent home at its count gets no end of drag: it takes its panel size back here, and
    // a pulse still finishing its last swing is cut so that it cannot leave the tool enlarged.
    auto settle = [&o] {
        tween::stopAll(&o);
        o.setLocalScale({1, 1, 1});
    };
    if (o.compareTag("Yellow Brush")) {
        if (spa->barFill() == 1.0f) {
            settle();
            goHome(0.3f, "yellowBrush");
            spa->YellowBrushUsed(&o);
        }
    } else if (o.compareTag("Shower")) {
        Object* water = o.child(0);
        if (water && water->compareTag("MaskShower")) {
            // While mask is left each drag event rinses a little. The first event that finds the
            // bar at 0 ends the wash, and DisableMaskShower then takes over what a completion
            // would do.
            if (spa->barFill() != 0.0f) {
                spa->UsingShowerForMask(&o);
            } else {
                settle();
                goHome(0.3f, nullptr);
                spa->DisableMaskShower(&o);
            }
        }
    } else if (o.compareTag("Eye Brow")) {
        if (spa->eyeBrowRemoving == 10) {
            settle();
            spa->DisableTweezer(&o);
        }
    } else if (o.compareTag("Pimple Cleaner")) {
        if (spa->pimplesCount == 7) {
            settle();
            spa->DisablePimpleRemover(&o);
        }
    }
}

void ObjectMovement::follow(Camera& cam) {
    Object& o = object();
    const Vec3 w = cam.screenToWorldPoint(mPosition);
    worldPosition = w.xy();
    o.setPosition({w.x, w.y, 0});
    // A brush paints where the finger is: its tip, not its middle, goes under the finger.
    if (Object* tip = o.compareTag("Yellow Brush") ? o.child(0) : nullptr) {
        // The offset is measured after the brush has been placed and afresh each time, because it
        // changes while the brush turns. With the finger at x = 2 and the tip 0.5 to the right,
        // the brush goes to 1.5 and the tip lies at 2.
        const Vec3 off = tip->position() - o.position();
        o.setPosition({w.x - off.x, w.y - off.y, 0});
        // Taken after the correction, so the stored screen point is where the tip really is.
        if (Spa* spa = spaController()) spa->brushTipPos = cam.worldToScreenPoint(tip->position());
    }
    // The shower rinses where the finger is: the water lands under it, the head above it.
    if (Object* landing = showerLanding(o)) {
        const Vec3 off = landing->position() - o.position();
        o.setPosition({w.x - off.x, w.y - off.y, 0});
    }
}

void ObjectMovement::LateUpdate() {
    if (!m_held || !object().compareTag("Yellow Brush")) return;
    // No new pointer event is needed: follow uses the last mPosition and also renews brushTipPos
    // as the tip swings round.
    if (Camera* cam = Camera::main()) follow(*cam);
}

// Switching the component off in the middle of a drag also has to end the hold, or LateUpdate
// would later pull the brush back to the last finger position.
void ObjectMovement::OnDisable() { m_held = false; }

void ObjectMovement::OnEndDrag(PointerEventData&) {
    m_held = false;
    Object& o = object();
    tween::stopAll(&o);  // a pulse's last swing would otherwise undo the size below
    o.setLocalScale({1, 1, 1});
    Spa* spa = spaController();
    if (o.compareTag("Shower")) {
        // The shower cannot be caught again on its way home. DisableShower switches it back on
        // when it arrives, if the bar still has something left.
        setEnabled(false);
        goHome(0.3f, "ShowerDisabled");
    } else if (o.compareTag("Yellow Brush")) {
        goHome(0.3f, "yellowBrush");
    } else if (o.compareTag("Cocumber")) {
        Log::line("Cocumber is free");
        // The slice keeps its collider active on the way back, so it can still touch a free eye
        // and land there.
        goHome(0.3f, "Cocumber");
    } else if (o.compareTag("Eye Brow")) {
        if (spa) spa->DisableTweezer(&o);
    } else if (o.compareTag("Pimple Cleaner")) {
        if (spa) spa->DisablePimpleRemover(&o);
    }
}

// End of the brush's trip home, for both a finished and an unfinished mask. A full bar tells them
// apart, and only then is the burst played at the brush.
void ObjectMovement::yellowBrush() {
    Spa* spa = spaController();
    spaEyes(true);
    if (!spa) return;
    if (spa->barFill() == 1.0f) spa->SelectedObjectPS(&object());
    spa->DisableBrush(&object());
}

// DisableShower runs first and puts the shower back to its resting look. The eyes open here only
// for a mask shower, even if no Spa was found.
void ObjectMovement::ShowerDisabled() {
    Spa* spa = spaController();
    if (spa) spa->DisableShower(&object());
    Object* water = object().child(0);
    if (water && water->compareTag("MaskShower")) spaEyes(true);
}

void ObjectMovement::Cocumber() {
    if (Spa* spa = spaController()) spa->DisableCocumber(&object());
}

void ObjectMovement::Tweezer() {
    goHome(0.5f, "Twzr");
    if (Spa* spa = spaController()) spa->DisableTweezer(&object());
}

void ObjectMovement::PimpleCleaner() {
    goHome(0.5f, "PimpleCleanerPS");
    if (Spa* spa = spaController()) spa->DisablePimpleRemover(&object());
}

void ObjectMovement::Twzr() {
    Spa* spa = spaController();
    if (spa && spa->eyeBrowRemoving > 8) spa->SelectedObjectPS(&object());
}

void ObjectMovement::PimpleCleanerPS() {
    Spa* spa = spaController();
    // The burst belongs to a finished job, so a remover that comes home with pimples left shows
    // nothing.
    if (spa && spa->pimplesCount == 7) spa->SelectedObjectPS(&object());
}

void ObjectMovement::bind(Binder<ObjectMovement>& b) {
    b.op("yellowBrush", &ObjectMovement::yellowBrush)
        .op("ShowerDisabled", &ObjectMovement::ShowerDisabled)
        .op("Cocumber", &ObjectMovement::Cocumber)
        .op("Tweezer", &ObjectMovement::Tweezer)
        .op("PimpleCleaner", &ObjectMovement::PimpleCleaner)
        .op("Twzr", &ObjectMovement::Twzr)
        .op("PimpleCleanerPS", &ObjectMovement::PimpleCleanerPS);
}

ZENTLE_COMPONENT(ObjectMovement)

// ---- Contacts ------------------------------------------------------------------------------------

void Cocumber::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->object().compareTag("Eye_ball Collider")) return;
    Object& me = object();
    // A slice let go near an eye may touch it during its trip home. The trip is stopped, or it
    // would carry the slice off the eye again.
    if (tween::isRunning(&me)) tween::stopAll(&me);
    if (Spa* spa = spaController()) spa->CocumberCollided(&other->object(), &me);
    // Losing the tag marks the eye as taken, so a second slice passes over it. This comes last, so
    // CocumberCollided still sees the eye with its tag.
    other->object().setTag("Untagged");
}

ZENTLE_COMPONENT(Cocumber)

void Tweezer::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    if (auto* hair = other->object().get<EyeBrow>()) hair->EyeBrowRemove();
}

ZENTLE_COMPONENT(Tweezer)

void EyeBrow::EyeBrowRemove() {
    Object& o = object();
    m_plucked = true;
    // The collider goes off at the first touch, so the tweezer cannot enter the same hair again
    // and count it twice.
    spa::setCollider(&o, false);
    if (Spa* spa = spaController()) ++spa->eyeBrowRemoving;
    // Two chains run side by side. The hair rises 0.2 in 0.2 seconds and then falls 6 in 3
    // seconds: from y = 2 to 2.2, then down to -3.8. Meanwhile it makes two half turns of 0.8
    // seconds each.
    tween::moveY(&o, o.position().y + 0.2f, 0.2f).ease("linear").onComplete(this, "EyeBrowMove");
    tween::rotateZ(&o, 180, 0.8f).ease("linear").onComplete(this, "EyeBrowRotating");
}

void EyeBrow::EyeBrowMove() {
    Log::line("Move");
    Object& o = object();
    // The start is read when the lift has ended, so the fall is measured from the raised position.
    tween::moveY(&o, o.position().y - 6, 3).ease("linear");
}

void EyeBrow::EyeBrowRotating() {
    Log::line("Remove");
    tween::rotateZ(&object(), 360, 0.8f).ease("linear");
}

// Below the chin lie the neck and the shirt: a hair is faded out by the time its lowest point
// reaches the spa's line there, and goes from fully seen to nothing over the span above it.
void EyeBrow::LateUpdate() {
    Spa* spa = spaController();
    Object* line = spa ? spa->hairsGone.get() : nullptr;
    auto* s = get<SpriteRenderer>();
    if (!line || !s) return;
    Object& o = object();
    float lowest = o.position().y;
    const Rect r = s->localBounds();
    if (r.w > 0 && r.h > 0) {
        const Mat4& m = o.localToWorld();
        // The hair turns as it falls, so any corner of its bounds can be the lowest one. Each is
        // taken to world space; with empty bounds the object's own position is used.
        for (Vec2 c : {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}})
            lowest = std::min(lowest, m.transformPoint({c.x, c.y, 0}).y);
    }
    // With a span of 1.5, a lowest point 0.75 above the line gives 0.5, and at or below the line
    // it gives 0.
    const float seen = std::clamp((lowest - line->position().y) / kFadeSpan, 0.0f, 1.0f);
    // The alpha is only ever lowered, so a long hair whose lowest corner swings up again while
    // turning does not flash back into view.
    if (seen < s->color.a) s->color.a = seen;
}

void EyeBrow::bind(Binder<EyeBrow>& b) {
    b.op("EyeBrowRemove", &EyeBrow::EyeBrowRemove)
        .op("EyeBrowMove", &EyeBrow::EyeBrowMove)
        .op("EyeBrowRotating", &EyeBrow::EyeBrowRotating);
}

ZENTLE_COMPONENT(EyeBrow)

void PimpleCleaner::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    if (auto* p = other->object().get<Pimple>()) p->PimpleClearing();
}

ZENTLE_COMPONENT(PimpleCleaner)

void Pimple::PimpleClearing() {
    Object& o = object();
    spa::setCollider(&o, false);
    // The pimple is hidden by colour and stays in the scene, because its child 0 still has to show
    // and the delayed call below still has to run.
    spa::setSpriteColor(&o, Color{0, 0, 0, 0});
    // Counted at the touch and not when the object is destroyed, so the seventh pimple can end the
    // job while its sparkle is still showing.
    if (Spa* spa = spaController()) ++spa->pimplesCount;
    spa::setActive(o.child(0), true);
    Invoke("DestroyObject", 0.7f);
}

void Pimple::DestroyObject() { Engine::get().destroy(&object()); }

void Pimple::bind(Binder<Pimple>& b) {
    // DestroyObject has to be listed here because Invoke calls it by name.
    b.op("PimpleClearing", &Pimple::PimpleClearing).op("DestroyObject", &Pimple::DestroyObject);
}

ZENTLE_COMPONENT(Pimple)

}  // namespace zentle
