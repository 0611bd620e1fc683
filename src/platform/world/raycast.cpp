/*
 * Finds the nearest mesh collider along a ray. Colliders enter a shared list when enabled and
 * leave it when disabled; both Physics::raycast overloads hand their ray to castAll, which filters
 * that list and asks each collider for a hit closer than the best so far. A collider tests its own
 * triangles if it was given a mesh, else the two triangles of a QuadRenderer on the same object.
 */
#include "platform/world/raycast.h"

#include <algorithm>

#include "platform/drawable.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/world/camera.h"
#include "platform/world/quad_renderer.h"

namespace zentle {
namespace {

// Handles rather than pointers, so a destroyed collider reads as empty and castAll can drop it.
std::vector<Handle<MeshCollider>>& enabledMeshes() {
    static std::vector<Handle<MeshCollider>> list;
    return list;
}

Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

/// Moller-Trumbore, both faces. Returns t along dir and the barycentric weights of b and c.
bool hitTriangle(Vec3 o, Vec3 d, Vec3 a, Vec3 b, Vec3 c, float& t, float& u, float& v) {
    // For a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0) and a ray from (0.25, 0.25, -1) along +z,
    // det is -1, u and v are 0.25 and t is 1.
    const Vec3 e1 = b - a, e2 = c - a;
    const Vec3 p = cross(d, e2);
    const float det = dot(e1, p);
    // Near zero the ray runs parallel to the triangle or the triangle has no area. Taking the
    // absolute value lets both faces be hit.
    if (std::fabs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    const Vec3 s = o - a;
    u = dot(s, p) * inv;
    if (u < 0 || u > 1) return false;
    const Vec3 q = cross(s, e1);
    v = dot(d, q) * inv;
    if (v < 0 || u + v > 1) return false;
    t = dot(e2, q) * inv;
    return t >= 0;
}

bool castAll(Vec3 origin, Vec3 dir, float maxDistance, int layerMask, const Camera* cam, RaycastHit& hit) {
    const float len = dir.length();
    if (len <= 0) return false;
    // With a unit direction, t is the distance in world units.
    const Vec3 d = dir / len;
    float best = maxDistance;
    bool found = false;
    auto& list = enabledMeshes();
    // Clears out empty handles first, so the loop can use get() without a null test.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Handle<MeshCollider>& h) { return !h; }), list.end());
    for (auto& h : list) {
        MeshCollider* m = h.get();
        if (!m->isActiveAndEnabled()) continue;
        const Object& o = m->object();
        if (!((layerMask >> (o.layer & 31)) & 1)) continue;
        // A camera ray skips layers the camera doesn't show and anything under a canvas; without a
        // camera neither test applies.
        if (cam && (!cam->seesLayer(o.layer) || o.findInParent<CanvasRoot>())) continue;
        float t;
        Vec2 uv;
        // The comparison is strict, so at equal distance the collider enabled earlier stays, and a
        // hit at exactly maxDistance doesn't count. hit is left untouched on a miss.
        if (m->raycast(origin, d, best, t, uv) && t < best) {
            best = t;
            found = true;
            hit.object = m->transform();
            hit.collider = m;
            hit.point = origin + d * t;
            hit.textureCoord = uv;
            hit.distance = t;
        }
    }
    return found;
}

}  // namespace

void MeshCollider::setMesh(std::vector<Vec3> verts, std::vector<Vec2> uvs, std::vector<uint32_t> tris) {
    // Everything is checked before anything is stored, so a rejected call keeps the previous mesh.
    if (uvs.size() != verts.size() || tris.size() % 3 != 0) {
        Log::line("MeshCollider on " + object().path() + ": " + std::to_string(verts.size()) + " vertices, " +
                  std::to_string(uvs.size()) + " texture coordinates and " + std::to_string(tris.size()) +
                  " indices; expected one coordinate per vertex and three indices per triangle");
        return;
    }
    // raycast() indexes the vertex arrays unchecked and relies on this test.
    for (uint32_t i : tris)
        if (i >= verts.size()) {
            Log::line("MeshCollider on " + object().path() + ": index " + std::to_string(i) + " past the " +
                      std::to_string(verts.size()) + " vertices");
            return;
        }
    m_verts = std::move(verts);
    m_uvs = std::move(uvs);
    m_tris = std::move(tris);
    // Set even for an empty mesh, which then hits nothing instead of falling back to the quad.
    m_own = true;
}

void MeshCollider::clearMesh() {
    m_verts.clear();
    m_uvs.clear();
    m_tris.clear();
    m_own = false;
}

bool MeshCollider::raycast(Vec3 origin, Vec3 dir, float maxT, float& tOut, Vec2& uvOut) const {
    // Triangles are tested in world space, so scale and rotation count in the distance too.
    const Mat4& m = object().localToWorld();
    bool found = false;
    float best = maxT;
    auto test = [&](Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc) {
        float t, u, v;
        if (hitTriangle(origin, dir, m.transformPoint(a), m.transformPoint(b), m.transformPoint(c), t, u, v) &&
            t < best) {
            best = t;
            found = true;
            // u and v weigh b and c, and a gets the rest. With u = v = 0.25 and coordinates (0,
            // 0), (0, 1) and (1, 1) the result is (0.25, 0.5).
            uvOut = ua * (1 - u - v) + ub * u + uc * v;
        }
    };
    if (m_own) {
        for (size_t i = 0; i + 2 < m_tris.size(); i += 3) {
            const uint32_t a = m_tris[i], b = m_tris[i + 1], c = m_tris[i + 2];
            test(m_verts[a], m_verts[b], m_verts[c], m_uvs[a], m_uvs[b], m_uvs[c]);
        }
    } else if (auto* q = object().get<QuadRenderer>()) {
        Vec3 k[4];
        q->localCorners(k);
        // Must follow the corner order of localCorners. The two triangles share the diagonal from
        // bottom-left to top-right.
        const Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        test(k[0], k[1], k[2], uv[0], uv[1], uv[2]);
        test(k[0], k[2], k[3], uv[0], uv[2], uv[3]);
    }
    if (found) tOut = best;
    return found;
}

void MeshCollider::OnEnable() {
    auto& l = enabledMeshes();
    // Guards against a double entry, which would test the collider twice per ray.
    if (std::find(l.begin(), l.end(), this) == l.end()) l.emplace_back(this);
}

void MeshCollider::OnDisable() {
    auto& l = enabledMeshes();
    l.erase(std::remove_if(l.begin(), l.end(), [this](const Handle<MeshCollider>& h) { return !h || h.get() == this; }),
            l.end());
}

bool Physics::raycast(const Camera& cam, Vec2 screenPoint, RaycastHit& hit, int layerMask) {
    const Vec3 origin = cam.screenToWorldPoint({screenPoint, 0});
    // The ray follows the canvas z axis taken into the world, the same direction for every screen
    // point.
    const Vec3 forward = cam.canvasToWorld().transformVector({0, 0, 1});
    return castAll(origin, forward, 1e30f, layerMask, &cam, hit);
}

bool Physics::raycast(Vec3 origin, Vec3 dir, RaycastHit& hit, float maxDistance, int layerMask) {
    return castAll(origin, dir, maxDistance, layerMask, nullptr, hit);
}

ZENTLE_COMPONENT(MeshCollider)

}  // namespace zentle
