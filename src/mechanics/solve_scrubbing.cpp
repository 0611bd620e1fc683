// Solver step for the scrubbing keys: take the brush and pass it over each dirty key, in from
// above and back out, until the key counts.
#include <algorithm>

#include "level/game_controller.h"
#include "mechanics/scrubbing.h"
#include "mechanics/solve.h"
#include "mechanics/sorting.h"
#include "platform/tween.h"

namespace zentle {
namespace {

using namespace solve;

bool scrubKeys(Player& p, GameController& gc) {
    Object* level = gc.CurrentLevel.get();
    if (!level) return false;
    auto keys = level->findAllInChildren<ButtonScript>();
    if (keys.empty()) return false;
    DragSorting* brush = level->findInChildren<DragSorting>();
    if (!brush) return false;
    Handle<DragSorting> hb(brush);
    // The keys pop in with the level; wait until they stand still.
    p.waitFor([&] {
        for (ButtonScript* k : level->findAllInChildren<ButtonScript>())
            if (tween::isRunning(&k->object()) || k->object().localScale().x < 0.9f) return false;
        return gc.islvlPlaying;
    }, 5.f);
    bool moved = false;
    for (ButtonScript* key : level->findAllInChildren<ButtonScript>()) {
        if (key->isCompleted || !alive(&key->object()) || !hb || p.outOfTime()) continue;
        Handle<ButtonScript> hk(key);
        auto from = grabPoint(hb->object(), dragTaker);
        auto centre = screenCentreOf(key->object());
        if (!from || !centre || !key->object().rect()) continue;
        const float lift = key->object().rect()->size().y * 0.5f + 70.f;
        const Vec2 off = *centre + Vec2{0, lift};
        ScriptHost& host = p.host();
        host.pointer(PointerPhase::Down, *from);
        p.frames(1);
        Vec2 at = *from;
        auto slide = [&](Vec2 to, int steps) {
            for (int i = 1; i <= steps; ++i) {
                host.pointer(PointerPhase::Move, Vec2::lerp(at, to, float(i) / float(steps)));
                p.frames(1);
            }
            at = to;
        };
        slide(off, 12);
        for (int pass = 0; pass < 16 && hk && !hk->isCompleted; ++pass) {
            slide(*centre, 3);
            slide(off, 3);
        }
        host.pointer(PointerPhase::Up, at);
        p.frames(1 + kFramesBetween);
        moved = true;
    }
    return moved;
}

const bool kStep = solve::addStep(scrubKeys);

}  // namespace
}  // namespace zentle
