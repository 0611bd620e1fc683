/*
 * Collects the drawables of the loaded scenes into one flat list, sorts it once, then replays it
 * for each camera with that camera's projection and layer mask. The camera list comes first, since
 * without a camera nothing is gathered or drawn. Entries hold raw Drawable pointers, so they are
 * good only for the run that collected them.
 */
#include "platform/world/world_render.h"

#include <algorithm>

#include "platform/drawable.h"
#include "platform/engine.h"
#include "platform/world/camera.h"

namespace zentle {
namespace {

struct Entry {
    Drawable* drawable;
    int layer;
    int order;
    float z;
    uint32_t seq;  // tree order, the last tie-break
};

/// Kept between frames so a steady scene draws without allocating.
struct WorldPass {
    std::vector<Entry> entries;
    std::vector<Camera*> cameras;

    // An inactive object or one awaiting destruction hides its whole subtree, while a disabled
    // component is skipped alone.
    void collect(Object* o) {
        if (!o->activeInHierarchy() || o->pendingDestroy()) return;
        for (auto& c : o->components())
            if (dynamic_cast<CanvasRoot*>(c.get())) return;  // the canvas pass draws this subtree
        for (auto& c : o->components()) {
            if (c->isDestroyed() || !c->enabled()) continue;
            if (auto* d = dynamic_cast<Drawable*>(c.get()))
                entries.push_back({d, o->layer, d->sortingOrder(), o->position().z, static_cast<uint32_t>(entries.size())});
        }
        for (auto& ch : o->childStorage()) collect(ch.get());
    }

    void run(DrawList& out) {
        Camera::all(cameras);
        if (cameras.empty()) return;
        // Only the first camera's clear settings are used.
        if (cameras.front()->clearFlags == CameraClear::SolidColor) out.clearColor = cameras.front()->backgroundColor;
        entries.clear();
        for (auto& s : Engine::get().sceneStorage())
            for (auto& r : s->rootStorage()) collect(r.get());
        // std::sort may reorder equal elements, so seq keeps drawables with the same order and z
        // from swapping between frames.
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            if (a.order != b.order) return a.order < b.order;
            if (a.z != b.z) return a.z > b.z;  // farther from a camera looking along +z first
            return a.seq < b.seq;
        });
        for (Camera* cam : cameras) {
            const Mat4 toCanvas = cam->worldToCanvas();
            for (const Entry& e : entries)
                if (cam->seesLayer(e.layer)) e.drawable->draw(out, toCanvas, 1.0f);
        }
    }
};

}  // namespace

void drawWorld(DrawList& out) {
    static WorldPass pass;
    pass.run(out);
}

}  // namespace zentle
