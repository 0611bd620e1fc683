// Solver moves for keys, locks and rotation: the key dragged into its lock, each piece tapped
// round to its angle, each crooked object turned upright about its middle.
#include <cmath>

#include "level/game_controller.h"
#include "mechanics/keys.h"
#include "mechanics/solve.h"
#include "platform/tween.h"
#include "platform/world/colliders.h"

namespace zentle {
namespace {

using namespace solve;

bool settled(Object& o) { return !tween::isRunning(&o) && std::fabs(o.lossyScale().x) > 0.5f; }

/// Drags each key that is still out into the lock of its name.
bool unlock(Player& player, GameController& gc) {
    Object* level = gc.CurrentLevel.get();
    if (!level) return false;
    bool moved = false;
    for (KeyDrag* key : level->findAllInChildren<KeyDrag>()) {
        Handle<Object> k(&key->object());
        KeyDrop* lock = nullptr;
        for (KeyDrop* d : level->findAllInChildren<KeyDrop>())
            if (!d->isplaced && d->object().name == k->name) lock = d;
        if (!lock) continue;
        Handle<Object> l(&lock->object());
        if (!player.waitFor([&] { return !k || !l || settled(*k); }, 3.f) || !k || !l) continue;
        auto from = grabPoint(*k, pressTaker);
        auto to = screenCentreOf(*l);
        if (!from || !to) continue;
        player.drag(*from, *to);
        moved = true;
    }
    return moved;
}

/// Taps every piece of the rotating group round to its target, the first pieces first.
bool turnPieces(Player& player, GameController& gc) {
    Object* level = gc.CurrentLevel.get();
    if (!level || ClickRotate::isCompleted) return false;
    bool moved = false;
    std::vector<Handle<Object>> pieces;
    for (ClickRotate* r : level->findAllInChildren<ClickRotate>()) pieces.emplace_back(&r->object());
    bool anyOff = false;
    for (Handle<Object>& piece : pieces) {
        if (!piece || ClickRotate::isCompleted) break;
        auto* r = piece->get<ClickRotate>();
        int target = 0;
        if (!r || !r->targetOf(*piece, target)) continue;
        const int turn = ((target - shownAngle(*piece)) % 360 + 360) % 360;
        if (turn % 30 != 0 || turn == 0) continue;  // in place, or no number of taps reaches it
        anyOff = true;
        if (!player.waitFor([&] { return !piece || settled(*piece); }, 3.f) || !piece) continue;
        for (int i = 0; i < turn / 30 && piece && !ClickRotate::isCompleted; ++i) {
            auto at = grabPoint(*piece, pressTaker);
            if (!at) break;
            player.tap(*at);
            moved = true;
        }
    }
    // Every piece already shows its angle but nothing completed: a full turn of one piece ends
    // on the tap that brings it back.
    if (!anyOff && !pieces.empty() && pieces[0] && !ClickRotate::isCompleted)
        if (settled(*pieces[0]))
            for (int i = 0; i < 12 && pieces[0] && !ClickRotate::isCompleted; ++i)
                if (auto at = grabPoint(*pieces[0], pressTaker)) {
                    player.tap(*at);
                    moved = true;
                }
    return moved;
}

/// Grabs each crooked object on its right-hand axis and swings that point round to level.
bool straighten(Player& player, GameController& gc) {
    Object* level = gc.CurrentLevel.get();
    if (!level) return false;
    bool moved = false;
    std::vector<Handle<Object>> crooked;
    for (RotateTest* r : level->findAllInChildren<RotateTest>())
        if (!r->RotationSet) crooked.emplace_back(&r->object());
    for (Handle<Object>& o : crooked) {
        if (!player.waitFor([&] { return !o || settled(*o); }, 3.f) || !o) continue;
        auto centre = screenCentreOf(*o);
        if (!centre) continue;
        float reach = 60;
        if (auto* box = o->get<BoxCollider2D>()) reach = 0.3f * std::min(box->size.x, box->size.y) * std::fabs(o->lossyScale().x);
        else if (auto* circle = o->get<CircleCollider2D>()) reach = 0.6f * circle->radius * std::fabs(o->lossyScale().x);
        const float a = o->eulerAngles().z * kDeg2Rad;
        const Vec2 from = *centre + Vec2(std::cos(a), std::sin(a)) * reach;
        const Vec2 to = *centre + Vec2(reach, 0);
        // Held, not dragged: a short swing must not detour off the object.
        player.hold(from, to, 0.1f);
        moved = true;
    }
    return moved;
}

const bool kStep = solve::addStep([](Player& p, GameController& gc) {
    bool moved = unlock(p, gc);
    moved |= turnPieces(p, gc);
    moved |= straighten(p, gc);
    return moved;
});

}  // namespace
}  // namespace zentle
