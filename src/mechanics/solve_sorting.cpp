// The solver's moves for the sorting mechanics: items onto the area or bin of their name, rows
// filled with alike items, containers filled kind by kind, and the suitcase lid opened first.
// It only reads the scene and acts through the finger.
#include <algorithm>
#include <map>
#include <optional>

#include "level/game_controller.h"
#include "mechanics/solve.h"
#include "mechanics/sorting.h"
#include "platform/tween.h"

namespace zentle {
namespace {

using namespace solve;

Object* dropTaker(Vec2 p) {
    Object* hit = Engine::get().system<EventSystem>().raycast(p);
    return hit ? EventSystem::handlerFor<IDropHandler>(hit) : nullptr;
}

bool still(Object& o) { return !tween::isRunning(&o) && std::fabs(o.localScale().x) > 0.5f; }

template <class T>
std::vector<Handle<Object>> withComponent(Object& level) {
    std::vector<Handle<Object>> out;
    for (T* c : level.findAllInChildren<T>())
        if (alive(&c->object())) out.emplace_back(&c->object());
    return out;
}

/// Drags item to a point of place that takes drops (off the things already lying on it).
bool dragOnto(Player& p, Handle<Object>& item, Object& place, Vec2 offset = {0, 0}) {
    p.waitFor([&] { return !item || still(*item); }, 2.f);
    if (!item) return false;
    auto from = grabPoint(*item, dragTaker);
    std::optional<Vec2> to;
    auto reaches = [&](Vec2 q) {
        for (Object* t = dropTaker(q); t; t = t->parent())
            if (t == &place) return true;
        return false;
    };
    if (offset.x != 0 || offset.y != 0)
        if (auto c = screenCentreOf(place); c && reaches(*c + offset)) to = *c + offset;
    // Things left lying on the place take the drop where they lie: aim beside them.
    if (!to) to = grabPoint(place, dropTaker);
    if (!from || !to) return false;
    p.drag(*from, *to);
    return true;
}

bool openLids(Player& p, GameController& gc) {
    bool moved = false;
    for (SuitCase* s : gc.CurrentLevel->findAllInChildren<SuitCase>(true))
        if (Object* lid = s->Lid.get(); lid && alive(lid))
            if (auto at = screenCentreOf(*lid)) {
                p.tap(*at);
                p.frames(60);  // the items pop in after half a second
                moved = true;
            }
    return moved;
}

bool sortItems(Player& p, GameController& gc) {
    Object& level = *gc.CurrentLevel;
    std::vector<Object*> areas;
    for (DropSorting* d : level.findAllInChildren<DropSorting>()) areas.push_back(&d->object());
    bool moved = false;
    for (Handle<Object>& item : withComponent<DragSorting>(level)) {
        if (p.outOfTime() || !gc.islvlPlaying) break;
        if (!item || item->name == "Placed") continue;
        auto area = std::find_if(areas.begin(), areas.end(), [&](Object* a) { return a->name == item->name; });
        if (area != areas.end()) moved |= dragOnto(p, item, **area);
    }
    return moved;
}

bool binGarbage(Player& p, GameController& gc) {
    Object& level = *gc.CurrentLevel;
    std::vector<Object*> bins;
    for (GarbageDrop* d : level.findAllInChildren<GarbageDrop>()) bins.push_back(&d->object());
    bool moved = false;
    for (Handle<Object>& item : withComponent<GarbageDrag>(level)) {
        if (p.outOfTime() || !gc.islvlPlaying) break;
        if (!item || (item->parent() && item->parent()->get<GarbageDrop>())) continue;
        auto bin = std::find_if(bins.begin(), bins.end(), [&](Object* b) { return b->name == item->name; });
        if (bin != bins.end()) moved |= dragOnto(p, item, **bin);
    }
    return moved;
}

bool emptyADuplicateBox(Player& p, const std::vector<ContainerDrop*>& boxes) {
    ContainerDrop* spare = nullptr;
    for (ContainerDrop* a : boxes)
        for (ContainerDrop* b : boxes)
            if (a != b && a->object().name == b->object().name && a->object().name != "Empty" &&
                (!spare || a->object().childCount() < spare->object().childCount()))
                spare = a;
    if (!spare) return false;
    bool moved = false;
    std::vector<Handle<Object>> inside;
    for (Object* c : spare->object().children())
        if (c->get<ItemDrag>()) inside.emplace_back(c);
    for (size_t i = 0; i < inside.size(); ++i) {
        Handle<Object>& item = inside[i];
        if (!item || p.outOfTime()) continue;
        p.waitFor([&] { return !item || still(*item); }, 2.f);
        auto from = item ? grabPoint(*item, dragTaker) : std::nullopt;
        if (!from) continue;
        p.drag(*from, {220.f + 160.f * float(i % 5), 420.f + 140.f * float(i / 5)});
        moved = true;
    }
    return moved;
}

bool fillContainers(Player& p, GameController& gc) {
    Object& level = *gc.CurrentLevel;
    std::vector<ContainerDrop*> boxes = level.findAllInChildren<ContainerDrop>();
    if (boxes.empty()) return false;
    bool moved = false;
    for (Handle<Object>& item : withComponent<ItemDrag>(level)) {
        if (p.outOfTime() || !gc.islvlPlaying) break;
        if (!item || item->get<ItemDrag>()->itemPlaced) continue;
        // The box of its kind with room, else an empty one.
        ContainerDrop* box = nullptr;
        for (ContainerDrop* b : boxes)
            if (b->object().name == item->name && int(b->object().childCount()) < b->ChildCount) box = b;
        if (!box)
            for (ContainerDrop* b : boxes)
                if (b->object().name == "Empty") {
                    box = b;
                    break;
                }
        if (!box) {
            // Every box has a kind and two share one (a player's mix-up): empty the smaller of
            // the two onto the floor, so that it takes a kind again.
            moved |= emptyADuplicateBox(p, boxes);
            break;
        }
        // Spread the items over the box, well within its boundary.
        const float r = std::min(60.f, float(box->boundary) * 0.4f);
        const Vec2 spots[] = {{-r, r}, {r, r}, {-r, -r}, {r, -r}, {0, 0}};
        const Vec2 at = spots[box->object().childCount() % 5];
        moved |= dragOnto(p, item, box->object(), at.x == 0 && at.y == 0 ? Vec2{1, 0} : at);
    }
    return moved;
}

/// A point of the floor under the rows, as far as can be from every loose row item.
Vec2 clearOfLooseItems(Object& level) {
    std::vector<Vec2> loose;
    for (SameItemSort::ItemDrag* d : level.findAllInChildren<SameItemSort::ItemDrag>())
        if (!d->isPlaced)
            if (auto c = screenCentreOf(d->object())) loose.push_back(*c);
    Vec2 best{540, 400};
    float bestGap = -1;
    for (float y : {250.f, 400.f, 550.f})
        for (float x : {200.f, 370.f, 540.f, 710.f, 880.f}) {
            float gap = 1e9f;
            for (Vec2 q : loose) gap = std::min(gap, Vec2::distance(q, {x, y}));
            if (gap > bestGap) best = {x, y}, bestGap = gap;
        }
    return best;
}

bool fillRows(Player& p, GameController& gc) {
    Object& level = *gc.CurrentLevel;
    std::vector<Object*> rows;
    for (SameItemSort::ItemDrop* d : level.findAllInChildren<SameItemSort::ItemDrop>())
        if (Object* r = d->object().parent(); r && std::find(rows.begin(), rows.end(), r) == rows.end()) rows.push_back(r);
    if (rows.empty()) return false;
    bool moved = false;
    for (Object* row : rows) {
        if (p.outOfTime() || !gc.islvlPlaying) break;
        if (row->name == "Completed") continue;
        auto* first = row->child(0) ? row->child(0)->get<SameItemSort::ItemDrop>() : nullptr;
        if (!first) continue;
        const size_t places = size_t(first->totalPlaces);
        // The kind this row takes: that of its first placed item, else the most plentiful loose one.
        std::map<std::string, int> loose;
        for (SameItemSort::ItemDrag* d : level.findAllInChildren<SameItemSort::ItemDrag>())
            if (!d->isPlaced) ++loose[d->object().name];
        std::string kind = row->childCount() > places ? row->child(places)->name : "";
        if (kind.empty())
            for (auto& [name, n] : loose)
                if (kind.empty() || n > loose[kind]) kind = name;
        // A row whose kind has too few loose items left (the rest were put in another row) is
        // cleared out onto the floor, so that it can start again with a kind that fits.
        size_t free = 0;
        for (size_t s = 0; s < places; ++s)
            if (auto* d = row->child(s) ? row->child(s)->get<SameItemSort::ItemDrop>() : nullptr; d && !d->isDrop) ++free;
        if (row->childCount() > places && free > 0 && size_t(loose[kind]) < free) {
            std::vector<Handle<Object>> placed;
            for (size_t i = places; i < row->childCount(); ++i) placed.emplace_back(row->child(i));
            for (size_t i = 0; i < placed.size(); ++i) {
                Handle<Object>& item = placed[i];
                p.waitFor([&] { return !item || !tween::isRunning(item.get()); }, 2.f);
                if (auto from = item ? grabPoint(*item, pressTaker) : std::nullopt) {
                    p.drag(*from, {300.f + 160.f * float(i % 4), 300.f + 120.f * float(i / 4)});
                    moved = true;
                }
            }
            break;  // the rows changed; look again next time
        }
        // Items of other kinds in the row go back out, onto a spot of the floor clear of the
        // loose items: let go over one, it would lie on top of it and be picked up in its place.
        for (size_t i = places; i < row->childCount(); ++i) {
            Handle<Object> stray(row->child(i));
            if (stray->name == kind) continue;
            if (auto from = grabPoint(*stray, pressTaker)) {
                p.drag(*from, clearOfLooseItems(level));
                moved = true;
            }
            break;  // the row changed; look again next time
        }
        for (size_t s = 0; s < places; ++s) {
            Object* slot = row->child(s);
            auto* drop = slot ? slot->get<SameItemSort::ItemDrop>() : nullptr;
            if (!drop || drop->isDrop) continue;
            Handle<Object> next;
            for (SameItemSort::ItemDrag* d : level.findAllInChildren<SameItemSort::ItemDrag>())
                if (!d->isPlaced && d->object().name == kind) {
                    next = &d->object();
                    break;
                }
            if (!next) break;
            auto to = screenCentreOf(*slot);
            if (!to) continue;
            p.waitFor([&] { return !next || !tween::isRunning(next.get()); }, 2.f);
            if (auto from = next ? grabPoint(*next, dragTaker) : std::nullopt) {
                p.drag(*from, *to);
                moved = true;
            }
        }
    }
    return moved;
}

const bool kStep = addStep([](Player& p, GameController& gc) {
    if (!gc.CurrentLevel) return false;
    if (openLids(p, gc)) return true;
    bool moved = false;
    moved |= sortItems(p, gc);
    if (gc.islvlPlaying) moved |= binGarbage(p, gc);
    if (gc.islvlPlaying) moved |= fillContainers(p, gc);
    if (gc.islvlPlaying) moved |= fillRows(p, gc);
    return moved;
});

}  // namespace
}  // namespace zentle
