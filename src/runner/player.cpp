#include "runner/player.h"

#include <string>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "platform/ui/event_system.h"
#include "platform/world/camera.h"
#include "platform/world/colliders.h"
#include "runner/around_the_world.h"
#include "runner/camera_shake.h"

namespace zentle {
namespace {
bool tagHas(Collider2D* c, const char* word) {
    return c && c->object().tag().find(word) != std::string::npos;
}
// A press of the finger this frame that did not land on a control: a tap on the home button (or
// on any other button over the world) is meant for that button, not for the character.
bool tappedThisFrame() {
    bool down = false;
    for (const PointerInput& p : Input::framePointers())
        if (p.finger == 0 && p.phase == PointerPhase::Down) down = true;
    if (!down) return false;
    EventSystem* es = Engine::current() ? Engine::current()->findSystem<EventSystem>() : nullptr;
    return !(es && es->isPointerOverObject(0));
}
}  // namespace

void Player::Awake() {
    if (!anim) anim.reset(get<Animator>());
    // The character's own sounds follow the player's sound switch like every other effect.
    if (AudioSource* src = get<AudioSource>(); src && Prefs::getInt("IsSoundOn", 1) == 0) src->setMute(true);
}

void Player::Update() {
    AroundTheWorld* g = gm.get();
    if (!g || !g->GameStart || !canJump || !tappedThisFrame()) return;
    if (Rigidbody2D* rb = get<Rigidbody2D>()) rb->addForce(Vec2{0, jumoForce}, ForceMode::Force);
    if (anim) anim->play("PlayerJump");
    playClip(jump);
    canJump = false;
}

void Player::OnCollisionEnter2D(const Collision2D& c) {
    if (tagHas(c.other, "Ground")) canJump = true;
}

void Player::OnTriggerEnter2D(Collider2D* other) {
    AroundTheWorld* g = gm.get();
    if (!g || !g->GameStart || !tagHas(other, "Enemy")) return;
    g->GameStart = false;
    canJump = false;
    if (Camera* cam = Camera::main())
        if (auto* shake = cam->get<CameraShake>()) shake->Shake();
    Time::setTimeScale(0);
    if (anim) {
        anim->setUpdateMode(AnimatorUpdateMode::UnscaledTime);
        anim->play("Dead");
    }
    playClip(dead);
}

void Player::GameOver() {
    if (AroundTheWorld* g = gm.get()) g->GameOver();
}

void Player::playClip(const std::shared_ptr<AudioClip>& clip) {
    AudioSource* src = get<AudioSource>();
    if (!src || !clip) return;
    src->setClip(clip);
    src->play();
}

void Player::bind(Binder<Player>& b) {
    b.field("gm", &Player::gm)
        .field("jumoForce", &Player::jumoForce)
        .field("jump", &Player::jump)
        .field("dead", &Player::dead)
        .field("anim", &Player::anim)
        .field("canJump", &Player::canJump)
        .op("GameOver", &Player::GameOver);
}

ZENTLE_COMPONENT(Player)

}  // namespace zentle
