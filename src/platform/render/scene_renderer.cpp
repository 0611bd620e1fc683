/*
 * Walks each canvas tree depth first, handing accumulated opacity down by value while the draw
 * list's clip stack follows the recursion.
 */
#include "platform/render/scene_renderer.h"

#include <vector>

#include "platform/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/mask.h"
#include "platform/world/world_render.h"

namespace zentle {
namespace {

void drawTree(Object* o, float alpha, DrawList& out) {
    if (!o->activeInHierarchy() || o->pendingDestroy()) return;
    // Multiplied in before anything draws, so a group also fades its own object's graphics,
    // whatever the component order: 0.5 under a parent's 0.5 gives 0.25.
    for (auto& c : o->components())
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled() && !g->isDestroyed()) alpha *= g->alpha;
    ClipArea* clip = clipAreaOf(*o);
    const bool own = !clip || clip->showsOwnGraphic();
    static const Mat4 identity;
    if (own)
        for (auto& c : o->components()) {
            if (!c->enabled() || c->isDestroyed()) continue;
            if (auto* d = dynamic_cast<Drawable*>(c.get())) d->draw(out, identity, alpha);
        }
    if (o->childCount() == 0) return;
    // Pushed after the object's own graphic, which its own clip therefore does not cut, and after
    // the childless return, so each push meets its pop.
    if (clip) out.pushClip(clip->clipRect());
    for (size_t i = 0; i < o->childCount(); ++i) drawTree(o->child(i), alpha, out);
    if (clip) out.popClip();
}

}  // namespace

void drawCanvases(DrawList& out) {
    static std::vector<Canvas*> canvases;  // reused every frame
    Canvas::drawOrder(canvases);
    for (Canvas* c : canvases) drawTree(c->transform(), 1.0f, out);
}

void buildDrawList(DrawList& out) {
    out.clear();
    out.clearColor = Color::black();
    drawWorld(out);
    drawCanvases(out);
    // Last, so it sees world and canvas commands together.
    out.cullHidden();
}

}  // namespace zentle
