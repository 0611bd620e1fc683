// Solver step for items that can be taken out again and the challenge shelves: each item not yet
// in the controller's Taken list goes onto the place of its name. Items off the screen on a
// sliding strip are first scrolled into view by dragging the strip itself.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "level/game_controller.h"
#include "mechanics/challenge_drag.h"
#include "mechanics/solve.h"
#include "platform/tween.h"
#include "platform/ui/scroll_rect.h"

namespace zentle {
namespace {

using namespace solve;

constexpr float kMargin = 70;

bool isTaken(const GameController& gc, const std::string& name) {
    return std::find(gc.Taken.begin(), gc.Taken.end(), name) != gc.Taken.end();
}

// The item, or anything carrying it, is still moving (intro pop-in, strip demonstration, scroll).
bool moving(const Object& item, const Object* level) {
    for (const Object* o = &item; o && o != level; o = o->parent()) {
        if (tween::isRunning(const_cast<Object*>(o))) return true;
        if (auto* s = o->get<ScrollRect>(); s && (s->velocity().x != 0 || s->velocity().y != 0)) return true;
    }
    return std::fabs(item.lossyScale().x) < 0.5f;
}

int numberOf(const Object& o) {
    int v = std::numeric_limits<int>::max();
    std::from_chars(o.name.data(), o.name.data() + o.name.size(), v);
    return v;
}

// Well on the screen: an item of a sliding strip this close to a side is scrolled nearer the
// middle first.
bool onScreen(Vec2 p) { return p.x >= kMargin && p.x <= 1080 - kMargin && p.y >= 0 && p.y <= 1920; }
// Anywhere on the screen: where a finger can take hold of an item.
bool onCanvas(Vec2 p) { return p.x >= 0 && p.x <= 1080 && p.y >= 0 && p.y <= 1920; }

/// Drags the strip so that the item comes towards the middle of the screen; false when no free
/// point of the strip takes a drag.
bool scrollTowards(Player& player, ScrollRect& scroll, Vec2 itemAt) {
    Object* content = scroll.content.get();
    Object* area = content ? content : &scroll.object();
    if (!area->rect()) return false;
    Vec3 c[4];
    area->rect()->worldCorners(c);
    const float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
    std::optional<Vec2> from;
    for (float v : {0.5f, 0.15f, 0.85f, 0.3f, 0.7f}) {
        for (float x = 100; x <= 980 && !from; x += 40) {
            const Vec2 p{x, y0 + (y1 - y0) * v};
            for (Object* t = dragTaker(p); t; t = t->parent())
                if (t == &scroll.object()) {
                    from = p;
                    break;
                }
        }
        if (from) break;
    }
    if (!from) return false;
    const float dx = std::clamp(540.f - itemAt.x, -420.f, 420.f);
    const float x = std::clamp(from->x + dx, 20.f, 1060.f);
    player.drag(*from, {x, from->y});
    Handle<ScrollRect> h(&scroll);
    player.waitFor([&] { return !h || (h->velocity().x == 0 && h->velocity().y == 0); }, 3.f);
    return true;
}

bool placeChallengeItems(Player& player, GameController& gc) {
    Object* level = gc.CurrentLevel.get();
    if (!level) return false;
    std::vector<Handle<Object>> loose;
    for (ChallengeDrag* d : level->findAllInChildren<ChallengeDrag>())
        if (!d->SeqPlaced && alive(&d->object()) && !isTaken(gc, d->object().name)) loose.emplace_back(&d->object());
    if (loose.empty()) return false;
    if (gc.modelInfo && gc.modelInfo->leveltype == LevelType::Sequence)
        std::stable_sort(loose.begin(), loose.end(),
                         [](const Handle<Object>& a, const Handle<Object>& b) { return numberOf(*a) < numberOf(*b); });
    std::vector<ChallengeDrop*> places = level->findAllInChildren<ChallengeDrop>(true);

    // Let the intro finish: nothing of the first item may move for a whole second.
    int quiet = 0;
    player.waitFor([&] {
        if (!loose.front()) return true;
        quiet = moving(*loose.front(), level) ? 0 : quiet + 1;
        return quiet > 60;
    }, 8.f);

    bool moved = false;
    for (Handle<Object>& item : loose) {
        if (player.outOfTime() || !gc.islvlPlaying) break;
        player.waitFor([&] { return !item || !moving(*item, level); }, 3.f);
        if (!item || !alive(item.get()) || isTaken(gc, item->name)) continue;
        Object* place = nullptr;
        for (ChallengeDrop* d : places)
            if (d->object().name == item->name && !d->object().pendingDestroy()) place = &d->object();
        if (!place) continue;
        // Up to a few scrolls to bring the item onto the screen.
        for (int tries = 0; tries < 6 && item; ++tries) {
            auto at = screenCentreOf(*item);
            if (!at || onScreen(*at)) break;
            ScrollRect* scroll = item->findInParent<ScrollRect>();
            if (!scroll || !scrollTowards(player, *scroll, *at)) break;
            moved = true;
        }
        if (!item) continue;
        auto from = grabPoint(*item, pressTaker);
        auto to = screenCentreOf(*place);
        if (!from || !to || !onCanvas(*from)) continue;
        player.drag(*from, *to);
        moved = true;
    }
    return moved;
}

static const bool kStep = solve::addStep(placeChallengeItems);

}  // namespace
}  // namespace zentle
