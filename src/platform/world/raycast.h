#pragma once
// Ray casts onto meshes in the world, reporting where a ray meets a surface and the texture
// coordinate there (for painting and erasing pictures).
//
// A MeshCollider holds triangles in its object's local space with a texture coordinate per
// vertex; without a mesh of its own it takes its object's QuadRenderer quad. Triangles are hit
// from both sides, with the object's full transform (moved, turned, scaled).
#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace zentle {

class Camera;

class MeshCollider : public Component {
public:
    /// Replaces the mesh: vertices and uvs of equal length, three indices per triangle.
    void setMesh(std::vector<Vec3> verts, std::vector<Vec2> uvs, std::vector<uint32_t> tris);
    /// Back to the QuadRenderer's quad.
    void clearMesh();
    bool hasOwnMesh() const { return m_own; }

    /// The nearest hit of the ray (world space) in front of origin; t is in units of |dir|.
    bool raycast(Vec3 origin, Vec3 dir, float maxT, float& t, Vec2& uv) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Vec3> m_verts;
    std::vector<Vec2> m_uvs;
    std::vector<uint32_t> m_tris;
    bool m_own = false;
};

struct RaycastHit {
    Object* object = nullptr;
    MeshCollider* collider = nullptr;
    Vec3 point;
    Vec2 textureCoord;
    float distance = 0;  // world units from the ray's origin
};

class Physics {
public:
    /// From the camera through a canvas point (1080 x 1920 units), along +z. Only objects that
    /// camera draws: on a layer in both layerMask and its culling mask, not under a canvas.
    static bool raycast(const Camera& cam, Vec2 screenPoint, RaycastHit& hit, int layerMask = -1);
    /// Any ray in world space; dir need not be unit length.
    static bool raycast(Vec3 origin, Vec3 dir, RaycastHit& hit, float maxDistance = 1e30f, int layerMask = -1);
};

}  // namespace zentle
