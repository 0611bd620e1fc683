#include "platform/world/camera.h"

#include <algorithm>

#include "platform/engine.h"

namespace zentle {
namespace {
// Enabled cameras in the order they were enabled. Dead handles are dropped on the next read.
std::vector<Handle<Camera>>& enabledCameras() {
    static std::vector<Handle<Camera>> list;
    return list;
}
// Every camera component that exists, woken or not (Camera::main must see a camera whose
// object is active before its own Awake has run). Dead handles are dropped on the next read.
std::vector<Handle<Camera>>& everyCamera() {
    static std::vector<Handle<Camera>> list;
    return list;
}
}  // namespace

Camera::Camera() { everyCamera().emplace_back(this); }

Mat4 Camera::worldToCanvas() const {
    const Object& o = object();
    Vec3 e = o.eulerAngles();
    const Mat4 view = Mat4::trs(o.position(), {0, 0, e.z}, {1, 1, 1}).inverse();
    const float halfH = std::max(orthographicSize, 1e-6f);
    const float halfW = std::max(halfH * aspect, 1e-6f);
    Mat4 proj = Mat4::scale({kCanvasWidth / 2 / halfW, kCanvasHeight / 2 / halfH, 1});
    proj = Mat4::translate({kCanvasWidth / 2, kCanvasHeight / 2, 0}) * proj;
    return proj * view;
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const { return worldToCanvas().transformPoint(world); }

Vec3 Camera::screenToWorldPoint(Vec3 screen) const { return canvasToWorld().transformPoint(screen); }

void Camera::OnEnable() {
    auto& l = enabledCameras();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.emplace_back(this);
}

void Camera::OnDisable() {
    auto& l = enabledCameras();
    l.erase(std::remove_if(l.begin(), l.end(), [this](const Handle<Camera>& h) { return !h || h.get() == this; }), l.end());
}

void Camera::all(std::vector<Camera*>& out) {
    out.clear();
    auto& l = enabledCameras();
    l.erase(std::remove_if(l.begin(), l.end(), [](const Handle<Camera>& h) { return !h; }), l.end());
    for (auto& h : l)
        if (h->isActiveAndEnabled()) out.push_back(h.get());
    // Insertion sort: stable, and it never allocates (the renderer calls this every frame).
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j) std::swap(out[j], out[j - 1]);
}

std::vector<Camera*> Camera::all() {
    std::vector<Camera*> out;
    all(out);
    return out;
}

Camera* Camera::main() {
    Engine* e = Engine::current();
    if (!e) return nullptr;
    // The cameras are few and known: no walk of the object tree. A candidate is an active,
    // enabled camera that is the first camera of an object tagged "MainCamera" (the tag is read
    // now, so a changed tag counts at once). With one candidate, it is the answer.
    Camera* found = nullptr;
    int candidates = 0;
    auto& every = everyCamera();
    std::erase_if(every, [](const Handle<Camera>& h) { return !h; });
    for (auto& h : every) {
        Camera* c = h.get();
        if (!c || !c->isActiveAndEnabled() || !c->object().compareTag("MainCamera") || c->object().get<Camera>() != c) continue;
        found = c;
        ++candidates;
    }
    if (candidates <= 1) return found;
    // Several: the first in the object tree, as before.
    for (Object* o : e->findAllWithTag("MainCamera"))
        if (auto* c = o->get<Camera>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

void Camera::bind(Binder<Camera>& b) {
    b.field("orthographicSize", &Camera::orthographicSize)
        .field("depth", &Camera::depth)
        .field("cullingMask", &Camera::cullingMask)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("clearFlags", &Camera::clearFlags)
        .field("aspect", &Camera::aspect);
}

ZENTLE_COMPONENT(Camera)

}  // namespace zentle
