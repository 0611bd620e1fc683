// The solved look of the sorting levels, for their pictures: every item on the area of its name,
// every row filled with items of one kind, every box holding its kind, binned litter gone.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "mechanics/level_picture.h"
#include "mechanics/sorting.h"
#include "platform/object.h"

namespace zentle {
namespace {

void putAt(Object& item, const Object& place, Vec2 offset = {0, 0}) {
    const Vec3 p = place.position();
    item.setPosition({p.x + offset.x, p.y + offset.y, p.z});
    item.setEulerAngles(place.eulerAngles());
    item.setLocalScale({1, 1, 1});
}

/// Loose items of a kind, by name, in tree order.
template <class Drag>
std::map<std::string, std::vector<Object*>> byKind(Object& level) {
    std::map<std::string, std::vector<Object*>> out;
    for (Drag* d : level.findAllInChildren<Drag>(true)) out[d->object().name].push_back(&d->object());
    return out;
}

void sortOntoAreas(Object& level) {
    std::vector<DropSorting*> areas = level.findAllInChildren<DropSorting>(true);
    for (DragSorting* d : level.findAllInChildren<DragSorting>(true))
        for (DropSorting* a : areas)
            if (a->object().name == d->object().name) {
                putAt(d->object(), a->object());
                break;
            }
}

void fillRows(Object& level) {
    auto loose = byKind<SameItemSort::ItemDrag>(level);
    std::vector<Object*> rows;
    for (SameItemSort::ItemDrop* d : level.findAllInChildren<SameItemSort::ItemDrop>(true))
        if (Object* r = d->object().parent(); r && std::find(rows.begin(), rows.end(), r) == rows.end()) rows.push_back(r);
    for (Object* row : rows) {
        std::vector<Object*> slots;
        for (Object* c : row->children())
            if (c->get<SameItemSort::ItemDrop>()) slots.push_back(c);
        // The most plentiful kind left that fills the row.
        auto kind = std::max_element(loose.begin(), loose.end(), [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
        if (kind == loose.end() || kind->second.size() < slots.size()) continue;
        for (Object* slot : slots) {
            putAt(*kind->second.back(), *slot);
            kind->second.pop_back();
        }
    }
}

void fillBoxes(Object& level) {
    auto loose = byKind<ItemDrag>(level);
    for (ContainerDrop* box : level.findAllInChildren<ContainerDrop>(true)) {
        auto kind = loose.find(box->object().name);
        if (kind == loose.end() || kind->second.empty())
            kind = std::max_element(loose.begin(), loose.end(), [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
        if (kind == loose.end() || kind->second.empty()) continue;
        // Spread over the box, well within its boundary, as a player would drop them.
        const float r = std::min(60.f, float(box->boundary) * 0.4f);
        const Vec2 spots[] = {{-r, r}, {r, r}, {-r, -r}, {r, -r}, {0, 0}};
        for (size_t i = 0; !kind->second.empty() && int(i) < std::max(1, box->ChildCount); ++i) {
            putAt(*kind->second.back(), box->object(), spots[i % 5]);
            kind->second.pop_back();
        }
        loose.erase(kind);
    }
}

void binLitter(Object& level) {
    for (GarbageDrag* d : level.findAllInChildren<GarbageDrag>(true))
        for (GarbageDrop* bin : level.findAllInChildren<GarbageDrop>(true))
            if (bin->object().name == d->object().name) {
                d->object().setActive(false);  // shrunk away into its bin
                break;
            }
}

const bool kSortingLook = levelpicture::addSolvedLook([](Object& level) {
    sortOntoAreas(level);
    fillRows(level);
    fillBoxes(level);
    binLitter(level);
});

}  // namespace
}  // namespace zentle
