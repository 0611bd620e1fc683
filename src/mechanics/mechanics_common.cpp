#include "mechanics/mechanics_common.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

#include "level/game_controller.h"
#include "level/transition_effect.h"
#include "services/sounds_manager.h"
#include "platform/object.h"
#include "platform/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/canvas.h"

namespace zentle::mech {

void pickSound() {
    if (auto* s = SoundsManager::controller.get()) s->PickSound();
}

void dropSound() {
    if (auto* s = SoundsManager::controller.get()) s->DropSound();
}

namespace {

/// The lowest edge (world y) of the level's bar across the top of the screen: the coin counter,
/// the progress bar and the hint button with what they hold, as far as they lie in the top
/// quarter of the canvas. Nothing is drawn above them, so an item left under them could be
/// neither seen nor picked up.
std::optional<float> hudBottom(const Object& canvas, const Object& item) {
    const GameController* gc = GameController::Instance.get();
    const Object* level = gc ? gc->CurrentLevel.get() : nullptr;
    if (!level || !item.isChildOf(level) || !canvas.rect()) return std::nullopt;
    Vec3 k[4];
    canvas.rect()->worldCorners(k);
    const float top = std::max({k[0].y, k[1].y, k[2].y, k[3].y}), bottom = std::min({k[0].y, k[1].y, k[2].y, k[3].y});
    const float band = top - (top - bottom) / 4;
    std::optional<float> lowest;
    std::function<void(const Object*)> take = [&](const Object* o) {
        if (!o || !o->activeInHierarchy()) return;
        if (o->rect()) {
            Vec3 c[4];
            o->rect()->worldCorners(c);
            const float low = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
            if (low >= band && (!lowest || low < *lowest)) lowest = low;
        }
        for (const Object* child : o->children()) take(child);
    };
    take(gc->CoinCounter.get());
    take(gc->Progressbar.get());
    take(gc->HintBtn.get());
    take(gc->HomeBtn.get());
    return lowest;
}

struct WorldBox {
    float x0, y0, x1, y1;
};

/// Where the "Skip Level" tab rests when it has slid in (world units), for an item of the level
/// being played. The tab comes and goes on its own, so an item is kept off its resting place
/// whether or not it shows now: under it, an item could be half seen, and a press on its top
/// would open the skip's video instead of picking it up.
std::optional<WorldBox> skipTabRest(const Object& item) {
    const GameController* gc = GameController::Instance.get();
    const Object* level = gc ? gc->CurrentLevel.get() : nullptr;
    const TransitionEffect* fx = TransitionEffect::instance.get();
    if (!level || !item.isChildOf(level) || !fx || !fx->SkipBtn || !fx->SkipBtn->rect() || fx->SkinBt_InOut.empty() ||
        !fx->SkinBt_InOut[0])
        return std::nullopt;
    const Vec3 shift = fx->SkinBt_InOut[0]->position() - fx->SkipBtn->position();
    Vec3 c[4];
    fx->SkipBtn->rect()->worldCorners(c);
    WorldBox b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vec3& p : c) {
        b.x0 = std::min(b.x0, p.x + shift.x);
        b.y0 = std::min(b.y0, p.y + shift.y);
        b.x1 = std::max(b.x1, p.x + shift.x);
        b.y1 = std::max(b.y1, p.y + shift.y);
    }
    return b;
}

}  // namespace

std::optional<Vec2> clampedCanvasPoint(const Object& canvas, const Object& item, Vec2 pointer, Vec2 pointerOffset, bool belowBar) {
    if (!canvas.rect() || !item.rect()) return std::nullopt;
    const Vec2 local = canvas.rect()->worldToLocal(pointer);
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return std::nullopt;
    const Vec2 canvasSize = canvas.rect()->size();
    const Vec2 itemSize = item.rect()->size();
    // An item larger than the canvas is centred on it rather than clamped to an empty range.
    const float hx = std::max(0.f, (canvasSize.x - itemSize.x) / 2), hy = std::max(0.f, (canvasSize.y - itemSize.y) / 2);
    float top = hy;
    // A level's item stays below the bar across the top.
    if (const auto bar = belowBar ? hudBottom(canvas, item) : std::nullopt) {
        const float below = canvas.rect()->worldToLocal({0, *bar}).y - itemSize.y / 2;
        if (std::isfinite(below)) top = std::clamp(below, -hy, hy);
    }
    Vec2 at{std::clamp(local.x - pointerOffset.x, -hx, hx), std::clamp(local.y - pointerOffset.y, -hy, top)};
    // Nor does it go under the skip tab at the side: it stays just below the tab. The item is
    // measured as it is drawn, turned and scaled, with a little room for it to turn back to
    // its resting angle once let go.
    if (const auto tab = belowBar ? skipTabRest(item) : std::nullopt) {
        Vec3 c[4];
        item.rect()->worldCorners(c);
        const Vec3 pos = item.position();
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (const Vec3& p : c) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        constexpr float kRoom = 16;
        const Vec3 w = canvas.localToWorld().transformPoint({at.x, at.y, 0});
        const float low = tab->y0 - kRoom;
        if (w.x + x0 - pos.x < tab->x1 && tab->x0 < w.x + x1 - pos.x && w.y + y0 - pos.y < tab->y1 && low < w.y + y1 - pos.y) {
            const float y = canvas.rect()->worldToLocal({w.x, low - (y1 - pos.y)}).y;
            if (std::isfinite(y)) at.y = std::max(-hy, y);
        }
    }
    return at;
}

void followFinger(Object& item, Vec2 pointer, bool belowBar) {
    const auto* canvas = item.findInParent<Canvas>();
    const Object* holder = canvas ? &canvas->object() : nullptr;
    if (holder == &item) holder = nullptr;
    if (const auto at = holder ? clampedCanvasPoint(*holder, item, pointer, {0, 0}, belowBar) : std::nullopt) {
        const Vec3 world = holder->localToWorld().transformPoint({at->x, at->y, 0});
        item.setPosition({world.x, world.y, item.position().z});
        return;
    }
    // No canvas to keep it on: the finger's point, as long as it is a point at all.
    if (std::isfinite(pointer.x) && std::isfinite(pointer.y)) item.setPosition({pointer.x, pointer.y, item.position().z});
}

namespace {

WorldBox boundsOf(const Object& o) {
    Vec3 c[4];
    o.rect()->worldCorners(c);
    WorldBox b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vec3& p : c) b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y), b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
    return b;
}

WorldBox shifted(WorldBox b, float dx, float dy) { return {b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy}; }

float overlap(const WorldBox& a, const WorldBox& b) {
    const float w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0), h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
    return w > 0 && h > 0 ? w * h : 0.f;
}

const ILooseItem* looseOf(const Object& o) {
    for (const auto& c : o.components())
        if (const auto* l = dynamic_cast<const ILooseItem*>(c.get())) return l;
    return nullptr;
}

bool isPlace(const Object& o) {
    if (looseOf(o)) return false;
    for (const auto& c : o.components())
        if (dynamic_cast<const IDropHandler*>(c.get())) return true;
    return false;
}

/// Whether a is drawn after (over) b: later in the depth-first order of the tree.
bool drawnAfter(const Object& a, const Object& b) {
    std::vector<const Object*> pa, pb;
    for (const Object* o = &a; o; o = o->parent()) pa.push_back(o);
    for (const Object* o = &b; o; o = o->parent()) pb.push_back(o);
    auto ia = pa.rbegin(), ib = pb.rbegin();
    while (ia != pa.rend() && ib != pb.rend() && *ia == *ib) ++ia, ++ib;
    if (ia == pa.rend() || ib == pb.rend()) return ia != pa.rend();  // a descendant is drawn after its ancestor
    return (*ia)->siblingIndex() > (*ib)->siblingIndex();
}

}  // namespace

void uncoverPlaced(Object& placed, Vec3 at) {
    const auto* canvasComponent = placed.findInParent<Canvas>();
    Object* canvas = canvasComponent ? &canvasComponent->object() : nullptr;
    if (!canvas || canvas == &placed || !placed.rect()) return;
    const Vec3 now = placed.position();
    const WorldBox spot = shifted(boundsOf(placed), at.x - now.x, at.y - now.y);

    std::vector<Object*> loose;
    std::vector<WorldBox> placedBoxes, places;
    std::function<void(Object*)> walk = [&](Object* o) {
        if (!o->activeInHierarchy()) return;
        if (o != &placed && o->rect()) {
            if (const ILooseItem* l = looseOf(*o)) {
                const auto* group = o->get<CanvasGroup>();
                // One in the player's hand lets touches through; it is let go where the finger is.
                const bool held = group && !group->blocksRaycasts && l->lyingLoose();
                if (l->lyingLoose() && !held) loose.push_back(o);
                else if (!l->lyingLoose()) placedBoxes.push_back(boundsOf(*o));
            } else if (isPlace(*o)) {
                places.push_back(boundsOf(*o));
            }
        }
        for (Object* c : o->children()) walk(c);
    };
    walk(canvas);
    placedBoxes.push_back(spot);

    for (Object* item : loose) {
        const WorldBox box = boundsOf(*item);
        if (overlap(box, spot) <= 0 || !drawnAfter(*item, placed)) continue;
        const Vec3 from = item->position();
        // Room for the nudge that swells a loose item now and then, and a little more.
        const float gapX = 8 + 0.15f * (box.x1 - box.x0), gapY = 8 + 0.15f * (box.y1 - box.y0);
        const float left = spot.x0 - gapX - box.x1, right = spot.x1 + gapX - box.x0;
        const float down = spot.y0 - gapY - box.y1, up = spot.y1 + gapY - box.y0;
        const std::pair<float, float> moves[] = {{left, 0}, {right, 0}, {0, down}, {0, up},
                                                 {left, down}, {left, up}, {right, down}, {right, up}};
        // Scored by what it would cover: a placed item first, then other places, then the way.
        std::optional<Vec3> best;
        float bestCover = 0, bestPlaces = 0, bestWay = 0;
        for (const auto& [dx, dy] : moves) {
            const auto local = clampedCanvasPoint(*canvas, *item, {from.x + dx, from.y + dy}, {0, 0});
            if (!local) continue;
            const Vec3 w = canvas->localToWorld().transformPoint({local->x, local->y, 0});
            const WorldBox moved = shifted(box, w.x - from.x, w.y - from.y);
            float cover = 0, onPlaces = 0;
            for (const WorldBox& p : placedBoxes) cover += overlap(moved, p);
            for (const WorldBox& p : places) onPlaces += overlap(moved, p);
            const float way = std::hypot(w.x - from.x, w.y - from.y);
            if (!best || std::tie(cover, onPlaces, way) < std::tie(bestCover, bestPlaces, bestWay)) {
                best = Vec3{w.x, w.y, from.z};
                bestCover = cover, bestPlaces = onPlaces, bestWay = way;
            }
        }
        if (!best) continue;
        tween::move(item, *best, 0.3f).ease("easeOutQuad");
        placedBoxes.push_back(shifted(box, best->x - from.x, best->y - from.y));
    }
}

}  // namespace zentle::mech
