/*
 * Keeps a list of the enabled canvases and works out their drawing order from it on demand.
 * OnEnable and OnDisable maintain the list as handles, and drawOrder filters it, puts root layouts
 * back and sorts what is left. The order is computed afresh on each call, so changes to
 * sortingOrder, parents or scenes need no notification. Ties fall to treeOrderLess, which compares
 * positions in the object tree.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/ui/event_system.h"

namespace zentle {
namespace {

std::vector<Handle<Canvas>>& liveCanvases() {
    static std::vector<Handle<Canvas>> list;
    return list;
}

// Ordinary scenes rank by their index in storage. A scene that is not found there, or null, gets
// 524288, which puts it after those and still before the kept scene at 1048576.
int sceneRank(const Scene* s) {
    Engine& e = Engine::get();
    if (s == &e.keptScene()) return 1 << 20;  // kept objects draw last
    auto& scenes = e.sceneStorage();
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].get() == s) return static_cast<int>(i);
    return 1 << 19;
}

// Only an active, enabled canvas above counts. A canvas below a disabled one is therefore
// outermost itself and gets its own place in the drawing order.
bool nestedInCanvas(const Canvas* c) {
    for (Object* p = c->object().parent(); p; p = p->parent())
        for (auto& comp : p->components())
            if (auto* pc = dynamic_cast<Canvas*>(comp.get()); pc && pc->isActiveAndEnabled()) return true;
    return false;
}

}  // namespace

void Canvas::bind(Binder<Canvas>& b) { b.field("sortingOrder", &Canvas::sortingOrder); }

void Canvas::Awake() {
    applyLayout();
    Engine::get().system<EventSystem>();  // a canvas without events would be a picture only
}

void Canvas::OnEnable() {
    auto& l = liveCanvases();
    std::erase_if(l, [](const Handle<Canvas>& h) { return !h; });
    // A canvas already in the list keeps its place, so it can't be drawn or hit-tested twice.
    for (auto& h : l)
        if (h.get() == this) return;
    l.emplace_back(this);
}

void Canvas::OnDisable() {
    std::erase_if(liveCanvases(), [this](const Handle<Canvas>& h) { return !h || h.get() == this; });
}

void Canvas::applyLayout() {
    Object& o = object();
    if (o.parent()) return;  // a nested canvas keeps the layout its file gives it
    RectTransform& r = o.ensureRect();
    const Vec2 size{kWidth, kHeight};
    r.anchorMin = r.anchorMax = r.pivot = Vec2{0.5f, 0.5f};
    // drawOrder calls this for each canvas it lists, so size, position, scale and rotation are
    // compared first and written only when they differ.
    if (!(r.sizeDelta == size)) r.sizeDelta = size;
    const Vec3 pos{kWidth / 2, kHeight / 2, 0};
    if (!(o.localPosition() == pos)) o.setLocalPosition(pos);
    if (!(o.localScale() == Vec3::one())) o.setLocalScale(Vec3::one());
    if (!(o.localEulerAngles() == Vec3{})) o.setLocalEulerAngles({});
}

void Canvas::drawOrder(std::vector<Canvas*>& out) {
    out.clear();
    for (auto& h : liveCanvases()) {
        Canvas* c = h.get();
        if (!c || c->isDestroyed() || !c->isActiveAndEnabled() || nestedInCanvas(c)) continue;
        c->applyLayout();
        out.push_back(c);
    }
    // Two canvases on the same object with equal sortingOrder compare as equal, and the stable
    // sort then leaves them in list order, the order they were enabled in.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return treeOrderLess(a->transform(), b->transform());
    });
}

bool screenPointToLocalPointInRectangle(const Object& element, Vec2 canvasPoint, Vec2& local) {
    const Mat4& m = element.localToWorld();
    const Vec3 ax = m.transformVector({1, 0, 0}), ay = m.transformVector({0, 1, 0});
    // The cross product of the two transformed axes is the area scale of the element on the canvas
    // plane. With an x scale of 0, ax is (0, 0) and the product is 0, so there is no inverse to
    // use and local is left untouched.
    if (ax.x * ay.y - ax.y * ay.x == 0) return false;
    local = element.worldToLocal().transformPoint({canvasPoint.x, canvasPoint.y, 0}).xy();
    return true;
}

bool treeOrderLess(const Object* a, const Object* b) {
    if (a == b) return false;
    constexpr int kMaxDepth = 128;
    const Object* ca[kMaxDepth];
    const Object* cb[kMaxDepth];
    int na = 0, nb = 0;
    // Both chains run from the object at index 0 up to its root at the last index, so they are
    // compared from the end backwards.
    for (const Object* o = a; o && na < kMaxDepth; o = o->parent()) ca[na++] = o;
    for (const Object* o = b; o && nb < kMaxDepth; o = o->parent()) cb[nb++] = o;
    // Roots: scene order, then root order within the scene.
    const Object* ra = ca[na - 1];
    const Object* rb = cb[nb - 1];
    if (ra != rb) {
        const int sa = sceneRank(ra->scene()), sb = sceneRank(rb->scene());
        if (sa != sb) return sa < sb;
        if (Scene* s = ra->scene()) {
            for (auto& r : s->rootStorage()) {
                if (r.get() == ra) return true;
                if (r.get() == rb) return false;
            }
        }
        return ra < rb;
    }
    // Same root: the first differing ancestor decides; an ancestor comes before its descendants.
    int i = na - 1, j = nb - 1;
    // For Root/A/B against Root/A/C this skips Root and A, then compares the sibling indices of B
    // and C. For Root/A against Root/A/B the first chain runs out, so the ancestor comes first.
    while (i >= 0 && j >= 0 && ca[i] == cb[j]) { --i; --j; }
    if (i < 0) return true;
    if (j < 0) return false;
    return ca[i]->siblingIndex() < cb[j]->siblingIndex();
}

ZENTLE_COMPONENT(Canvas)

}  // namespace zentle
