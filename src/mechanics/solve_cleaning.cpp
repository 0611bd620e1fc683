// Solver steps for the cleaning family: scrub each cleaning tool over its dirt (or hold it on its
// zone), wipe every stain ten times over with the cloth, and open the doors.
#include <algorithm>
#include <cmath>

#include "level/game_controller.h"
#include "mechanics/cleaning.h"
#include "mechanics/solve.h"
#include "mechanics/wiping.h"
#include "platform/tween.h"
#include "platform/ui/button.h"
#include "platform/world/colliders.h"

namespace zentle {
namespace {

using namespace solve;

bool ready(Object& o) { return alive(&o) && !tween::isRunning(&o) && o.localScale().x > 0.9f; }

/// The canvas rectangle of an object: min and max corners.
bool canvasBounds(const Object& o, Vec2& lo, Vec2& hi) {
    if (!o.rect()) return false;
    Vec3 c[4];
    o.rect()->worldCorners(c);
    lo = hi = c[0].xy();
    for (const Vec3& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return true;
}

/// Presses on the tool and sweeps the finger over the dirt row by row, brush-width apart.
void scrub(Player& p, CleaningTool& tool) {
    Handle<CleaningTool> h(&tool);
    TexturePainter* painter = tool.Paint.get();
    Object* dirt = tool.ImageTexture ? &tool.ImageTexture->object() : nullptr;
    Vec2 lo, hi;
    if (!painter || !painter->texture || !dirt || !canvasBounds(*dirt, lo, hi)) return;
    auto from = grabPoint(tool.object(), dragTaker);
    if (!from) return;
    // A brush covers 2r texture pixels; step a little less than that in canvas units.
    const float brush = 2.f * float(painter->brushRadius());
    const float stepX = 0.8f * brush * (hi.x - lo.x) / float(painter->texture->width());
    const float stepY = 0.8f * brush * (hi.y - lo.y) / float(painter->texture->height());
    if (!p.waitClear(*from)) return;
    ScriptHost& host = p.host();
    host.pointer(PointerPhase::Down, *from);
    p.frames(1);
    Vec2 at = *from;
    auto moveTo = [&](Vec2 to) {
        const int n = std::max(1, int(std::ceil(Vec2::distance(at, to) / std::max(8.f, std::min(stepX, stepY)))));
        for (int i = 1; i <= n; ++i) {
            host.pointer(PointerPhase::Move, Vec2::lerp(at, to, float(i) / float(n)));
            p.frames(1);
        }
        at = to;
    };
    bool leftToRight = true;
    for (float y = hi.y - stepY / 2; y > lo.y - stepY / 2 && h && !h->isDone && !p.outOfTime(); y -= stepY) {
        const float yy = std::max(y, lo.y + 1);
        moveTo({leftToRight ? lo.x + 1 : hi.x - 1, yy});
        moveTo({leftToRight ? hi.x - 1 : lo.x + 1, yy});
        leftToRight = !leftToRight;
    }
    host.pointer(PointerPhase::Up, at);
    p.frames(1 + kFramesBetween);
}

bool cleanStage(Player& p, GameController& gc) {
    Object* level = gc.CurrentLevel.get();
    if (!level) return false;
    auto tools = level->findAllInChildren<CleaningTool>(true);
    if (tools.empty()) return false;
    bool moved = false;
    // Tools come one after another: play each as it grows in until the stage is over.
    for (int guard = 0; guard < 16 && !p.outOfTime(); ++guard) {
        CleaningTool* next = nullptr;
        for (CleaningTool* t : level->findAllInChildren<CleaningTool>(true))
            if (!t->isDone && alive(&t->object())) next = t;
        if (!next) {
            bool anyLeft = false;
            for (CleaningTool* t : level->findAllInChildren<CleaningTool>(true)) anyLeft |= !t->isDone;
            if (!anyLeft) break;
            p.frames(10);  // the next tool has not grown in yet
            continue;
        }
        Handle<CleaningTool> h(next);
        if (!p.waitFor([&] { return !h || ready(h->object()); }, 4.f) || !h) continue;
        if (h->isAlpha) {
            scrub(p, *h);
        } else {
            Object* zone = nullptr;
            for (Collider2D* c : level->findAllInChildren<Collider2D>())
                if (&c->object() != &h->object() && c->object().name == h->object().name) zone = &c->object();
            auto from = grabPoint(h->object(), dragTaker);
            auto to = zone ? screenCentreOf(*zone) : std::nullopt;
            if (!from || !to) break;
            p.hold(*from, *to, 5.5f);
        }
        moved = true;
    }
    return moved;
}

/// Passes the cloth over every stain that is still there, out and back in each time.
bool wipeStains(Player& p, GameController& gc) {
    Object* level = gc.CurrentLevel.get();
    if (!level) return false;
    auto* cloth = level->findInChildren<FootPrintCleaning::ClothDrag>();
    if (!cloth) return false;
    bool moved = false;
    for (auto* stain : level->findAllInChildren<FootPrintCleaning::CleaningStains>()) {
        Handle<FootPrintCleaning::CleaningStains> h(stain);
        if (!p.waitFor([&] { return !h || ready(h->object()); }, 3.f) || !h || h->imgColor.a <= 0) continue;
        Vec2 lo, hi;
        auto from = grabPoint(cloth->object(), dragTaker);
        if (!from || !canvasBounds(h->object(), lo, hi)) continue;
        const Vec2 mid = (lo + hi) * 0.5f;
        const float reach = (hi.x - lo.x) / 2 + 60;
        if (!p.waitClear(*from)) continue;
        ScriptHost& host = p.host();
        host.pointer(PointerPhase::Down, *from);
        p.frames(1);
        auto slide = [&](Vec2 a, Vec2 b) {
            for (int i = 1; i <= 6; ++i) {
                host.pointer(PointerPhase::Move, Vec2::lerp(a, b, float(i) / 6.f));
                p.frames(1);
            }
        };
        slide(*from, mid + Vec2{-reach, 0});
        for (int pass = 0; pass < 12 && h && h->imgColor.a > 0; ++pass) {
            const float side = pass % 2 == 0 ? 1.f : -1.f;
            slide(mid + Vec2{-side * reach, 0}, mid + Vec2{side * reach, 0});
        }
        host.pointer(PointerPhase::Up, mid);
        p.frames(1 + kFramesBetween);
        moved = true;
    }
    return moved;
}

bool openDoors(Player& p, GameController& gc) {
    Object* level = gc.CurrentLevel.get();
    if (!level) return false;
    bool moved = false;
    for (OpenDoor* d : level->findAllInChildren<OpenDoor>()) {
        if (d->opened()) continue;
        for (auto& door : d->Door) {
            if (!door || !alive(door.get())) continue;
            Object* button = door->findInChildren<Button>() ? &door->findInChildren<Button>()->object() : nullptr;
            if (!button) continue;
            Handle<OpenDoor> h(d);
            if (auto at = grabPoint(*button, pressTaker)) p.tap(*at);
            moved = true;
            if (!h || h->opened()) break;
        }
    }
    if (moved) p.frames(60);  // the doors slide and the items pop in
    return moved;
}

const bool kStep = solve::addStep([](Player& p, GameController& gc) {
    bool moved = cleanStage(p, gc);
    moved |= wipeStains(p, gc);
    moved |= openDoors(p, gc);
    return moved;
});

}  // namespace
}  // namespace zentle
